/*
 * Makes an OpenGL 4.1 core context on a small hidden window. create sets up the window, its device
 * context and a pixel format, then uses a temporary old-style context to find the function that
 * makes the core one. The GL entry points are loaded last, with the new context current. A step
 * that fails stores its message through fail, and the destructor releases whatever the members
 * hold by then.
 */
#include "runner/host/WglContext.h"

#include "platform/GlLoader.h"

namespace runner {

namespace {

using CreateContextAttribs = HGLRC(WINAPI*)(HDC, HGLRC, const int*);

constexpr const char* kWindowClass = "PulsetrailHostWindow";
constexpr int kContextMajorVersion = 0x2091;  // WGL_CONTEXT_MAJOR_VERSION_ARB
constexpr int kContextMinorVersion = 0x2092;  // WGL_CONTEXT_MINOR_VERSION_ARB
constexpr int kContextProfileMask = 0x9126;   // WGL_CONTEXT_PROFILE_MASK_ARB
constexpr int kCoreProfileBit = 0x0001;       // WGL_CONTEXT_CORE_PROFILE_BIT_ARB

HINSTANCE thisModule() {
    return GetModuleHandleA(nullptr);
}

}  // namespace

WglContext::~WglContext() {
    // Releases in the reverse order of creation, because the context depends on the device context
    // and that on the window. This first call drops whichever context the calling thread has
    // current.
    wglMakeCurrent(nullptr, nullptr);
    if (context_ != nullptr) wglDeleteContext(context_);
    if (deviceContext_ != nullptr) ReleaseDC(window_, deviceContext_);
    if (window_ != nullptr) DestroyWindow(window_);
}

bool WglContext::create() {
    WNDCLASSA windowClass{};
    // CS_OWNDC gives the window a private device context, which the GL context can go on using for
    // the window's whole life.
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = thisModule();
    windowClass.lpszClassName = kWindowClass;
    RegisterClassA(&windowClass);  // fails harmlessly when a previous context registered it
    window_ = CreateWindowA(kWindowClass, "Pulsetrail host", WS_OVERLAPPEDWINDOW, 0, 0, 64, 64,
                            nullptr, nullptr, thisModule(), nullptr);  // never shown
    if (window_ == nullptr) return fail("no window for the GL context");
    deviceContext_ = GetDC(window_);

    PIXELFORMATDESCRIPTOR format{};
    format.nSize = sizeof format;
    format.nVersion = 1;
    format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    format.iPixelType = PFD_TYPE_RGBA;
    format.cColorBits = 32;
    const int formatIndex = ChoosePixelFormat(deviceContext_, &format);
    // The pixel format must be set before wglCreateContext, and Windows lets a window's format be
    // set only once.
    if (formatIndex == 0 || !SetPixelFormat(deviceContext_, formatIndex, &format))
        return fail("no OpenGL pixel format for the window");

    // wglCreateContextAttribsARB is only reachable through a context of the old kind.
    const HGLRC bootstrap = wglCreateContext(deviceContext_);
    if (bootstrap == nullptr || !wglMakeCurrent(deviceContext_, bootstrap))
        return fail("no OpenGL context for the window");
    const auto createContext = reinterpret_cast<CreateContextAttribs>(
        reinterpret_cast<void*>(wglGetProcAddress("wglCreateContextAttribsARB")));
    // Name and value pairs closed by a 0: major 4, minor 1, core profile.
    const int attributes[] = {kContextMajorVersion, 4, kContextMinorVersion, 1, kContextProfileMask,
                              kCoreProfileBit,      0};
    if (createContext != nullptr) context_ = createContext(deviceContext_, nullptr, attributes);
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(bootstrap);
    if (context_ == nullptr) return fail("no OpenGL 4.1 core context through WGL");
    if (!makeCurrent()) return fail("the WGL context cannot be made current");
    // GL functions are looked up through the current context, so this has to follow makeCurrent.
    if (!loadGL()) return fail("GLEW could not load the OpenGL entry points");
    return true;
}

bool WglContext::makeCurrent() const {
    return wglMakeCurrent(deviceContext_, context_) == TRUE;
}

bool WglContext::loadGL() {
    return platform::loadGLEntryPoints();
}

bool WglContext::fail(const char* what) {
    error_ = what;
    return false;
}

}  // namespace runner
