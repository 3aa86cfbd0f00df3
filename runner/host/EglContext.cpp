#include "runner/host/EglContext.h"

#include <EGL/eglext.h>

#include <mutex>

#include "platform/GlLoader.h"

namespace runner {

namespace {

constexpr const char* kInstallHint =
    " (install the Debian packages libegl1 libegl-mesa0 libgl1-mesa-dri for Mesa's EGL and "
    "llvmpipe)";

// EGL does not count initialisations: terminating the display for one context ends it for every
// other context on it. The contexts of this process share the surfaceless display, which is
// terminated when the last of them goes.
std::mutex displayUsersLock;
int displayUsers = 0;

}  // namespace

EglContext::~EglContext() {
    if (display_ == EGL_NO_DISPLAY) return;
    if (context_ != EGL_NO_CONTEXT) {
        if (eglGetCurrentContext() == context_)
            eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display_, context_);
    }
    const std::lock_guard<std::mutex> lock(displayUsersLock);
    if (--displayUsers == 0) eglTerminate(display_);
}

bool EglContext::create() {
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr) {
        error_ = std::string("EGL has no eglGetPlatformDisplayEXT") + kInstallHint;
        return false;
    }
    display_ = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display_ == EGL_NO_DISPLAY || !eglInitialize(display_, &major, &minor)) {
        error_ = std::string("no surfaceless EGL display") + kInstallHint;
        display_ = EGL_NO_DISPLAY;
        return false;
    }
    {
        const std::lock_guard<std::mutex> lock(displayUsersLock);
        ++displayUsers;
    }
    if (!eglBindAPI(EGL_OPENGL_API)) {
        error_ = std::string("EGL cannot bind the desktop OpenGL API") + kInstallHint;
        return false;
    }
    const EGLint configAttribs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE,
                                    EGL_OPENGL_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configCount = 0;
    eglChooseConfig(display_, configAttribs, &config, 1, &configCount);
    const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION,
                                     4,
                                     EGL_CONTEXT_MINOR_VERSION,
                                     1,
                                     EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                     EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                     EGL_NONE};
    context_ = eglCreateContext(display_, configCount > 0 ? config : EGLConfig{}, EGL_NO_CONTEXT,
                                contextAttribs);
    if (context_ == EGL_NO_CONTEXT) {
        error_ = std::string("no OpenGL 4.1 core context through EGL") + kInstallHint;
        return false;
    }
    if (!makeCurrent()) {
        error_ = "the EGL context cannot be made current";
        return false;
    }
    if (!loadGL()) {
        error_ = std::string("GLEW could not load the OpenGL entry points") +
                 " (install the Debian package libglew2.2)";
        return false;
    }
    return true;
}

void EglContext::keepDisplayOpen() {
    static std::once_flag once;
    std::call_once(once, [] {
        const std::lock_guard<std::mutex> lock(displayUsersLock);
        ++displayUsers;
    });
}

bool EglContext::makeCurrent() const {
    return eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_) == EGL_TRUE;
}

bool EglContext::loadGL() {
    // EGL's entry points are the same for every context of the process, and GLEW keeps them in
    // process-wide pointers: load them once, so that a context made on one thread never rewrites
    // the pointers another thread is drawing through.
    static const bool loaded = platform::loadGLEntryPoints();
    return loaded;
}

}  // namespace runner
