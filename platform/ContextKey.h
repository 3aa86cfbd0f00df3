// Identifies the OpenGL context current on this thread, so that GL objects can be shared between
// effect instances of one context and never across contexts.
#pragma once

namespace platform {

using ContextKey = const void*;

// The current context (WGL on Windows; EGL, else GLX, elsewhere); null when none is current.
ContextKey currentContextKey();

}  // namespace platform
