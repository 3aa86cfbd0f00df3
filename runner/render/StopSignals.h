// How the renderer ends on a signal. An interrupt (SIGINT) or a termination request (SIGTERM)
// only asks the render to stop: it ends at the next frame, and the temporary output goes with
// the objects that made it. A second such signal, or a crash (SIGABRT, SIGSEGV, SIGBUS, SIGFPE,
// SIGILL) where no other handler such as a sanitiser's is installed, removes the temporary
// outputs at once and ends the process as the signal would.
#pragma once

namespace runner {

void installStopSignals();
// The signal that asked the render to stop, 0 while none has.
int stopSignal();

}  // namespace runner
