// A hidden window's OpenGL 4.1 core context made through WGL, the Windows counterpart of
// EglContext: what a host's render thread would have current. Built for Windows only.
#pragma once

#include <windows.h>

#include <string>

namespace runner {

class WglContext {
public:
    WglContext() = default;
    ~WglContext();
    WglContext(const WglContext&) = delete;
    WglContext& operator=(const WglContext&) = delete;

    // Makes the window and the context and makes it current; on failure error() says what failed.
    bool create();
    bool makeCurrent() const;
    const std::string& error() const { return error_; }
    HGLRC handle() const { return context_; }
    // Loads the GL entry points for the caller's own GL calls (the host's textures).
    static bool loadGL();

private:
    bool fail(const char* what);

    HWND window_ = nullptr;
    HDC deviceContext_ = nullptr;
    HGLRC context_ = nullptr;
    std::string error_;
};

}  // namespace runner
