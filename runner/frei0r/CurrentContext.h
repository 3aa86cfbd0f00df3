// Keeps what the calling thread has current for one scope, in which a filter instance makes its
// own EGL context current (the desktop OpenGL API is bound for it), and then puts back what was
// current before, or nothing, with the thread's bound client API: a host's own context on that
// thread comes back as it was.
#pragma once

#include <EGL/egl.h>

namespace frei0r {

class CurrentContext {
public:
    CurrentContext();
    ~CurrentContext();
    CurrentContext(const CurrentContext&) = delete;
    CurrentContext& operator=(const CurrentContext&) = delete;

private:
    EGLenum api_;
    EGLDisplay display_;
    EGLSurface draw_;
    EGLSurface read_;
    EGLContext context_;
};

}  // namespace frei0r
