// Loads the OpenGL entry points beyond 1.1 through GLEW in the context that is current.
#pragma once

namespace platform {

// True when the entry points the system calls are loaded. GLEW as Debian builds it targets GLX and
// answers "no GLX display" on an EGL context after it has loaded the core entry points; that
// answer counts as success when they are there.
bool loadGLEntryPoints();

}  // namespace platform
