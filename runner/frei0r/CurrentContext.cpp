/*
 * Records the thread's EGL state on construction and restores it on destruction.
 */
#include "runner/frei0r/CurrentContext.h"

namespace frei0r {

CurrentContext::CurrentContext()
    : api_(eglQueryAPI()),
      display_(eglGetCurrentDisplay()),
      draw_(eglGetCurrentSurface(EGL_DRAW)),
      read_(eglGetCurrentSurface(EGL_READ)),
      context_(eglGetCurrentContext()) {
    // Bound after the queries above, since EGL reports the current context of the bound API.
    eglBindAPI(EGL_OPENGL_API);
}

CurrentContext::~CurrentContext() {
    // Releases the filter's context while its API is still bound; after eglBindAPI(api_) the call
    // would act on the host's API.
    if (const EGLDisplay current = eglGetCurrentDisplay(); current != EGL_NO_DISPLAY)
        eglMakeCurrent(current, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglBindAPI(api_);
    if (context_ != EGL_NO_CONTEXT) eglMakeCurrent(display_, draw_, read_, context_);
}

}  // namespace frei0r
