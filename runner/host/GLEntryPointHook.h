// Lets a host program see and replace the GL entry points that the GL loaders of its process
// look up, a plugin's included: the program defines the loader's lookup (glXGetProcAddressARB,
// which GLEW uses on this platform) and exports it, so that it comes before the driver's in the
// symbol search of every library it loads. A program that uses this links with
// "LINKER:--export-dynamic-symbol=glXGetProcAddressARB" and sets its filter before the plugin
// loads its entry points.
#pragma once

namespace runner {

using GLProc = void (*)();
// Answers what a loader gets for the entry point `name`, given the driver's.
using GLProcFilter = GLProc (*)(const char* name, GLProc driverProc);

// The filter of every later lookup; null hands out the driver's entry points.
void setGLProcFilter(GLProcFilter filter);

}  // namespace runner
