// Makes the GL driver refuse chosen shader texts, as a driver that cannot compile a program would:
// through the entry point hook of runner/host/GLEntryPointHook.h, the plugin's loader receives a
// glShaderSource that swaps a refused text for one that fails to compile. The rest of GL is the
// real driver's.
#pragma once

#include <string>

namespace hosttest {

// Refuses every shader text that contains `marker`; an empty marker refuses nothing.
void refuseShadersContaining(const std::string& marker);
// Shader texts refused so far.
int refusedCompiles();

}  // namespace hosttest
