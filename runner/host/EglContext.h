// A headless OpenGL 4.1 core context made through EGL on the surfaceless platform (Mesa llvmpipe
// when there is no GPU). It is what a host's render thread would have current.
#pragma once

#include <EGL/egl.h>

#include <string>

namespace runner {

class EglContext {
public:
    EglContext() = default;
    ~EglContext();
    EglContext(const EglContext&) = delete;
    EglContext& operator=(const EglContext&) = delete;

    // Makes the context and makes it current; on failure error() says what to install.
    bool create();
    bool makeCurrent() const;
    const std::string& error() const { return error_; }
    EGLContext handle() const { return context_; }
    // Keeps the shared display initialised until the process ends, for code that runs inside a
    // host which may have contexts of its own on the same display.
    static void keepDisplayOpen();
    // Loads the GL entry points for the caller's own GL calls (tests, the host's textures), once
    // per process.
    static bool loadGL();

private:
    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLContext context_ = EGL_NO_CONTEXT;
    std::string error_;
};

}  // namespace runner
