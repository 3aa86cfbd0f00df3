// frei0r hosts pass each frame's time in seconds, except FFmpeg's frei0r filter, which passes
// milliseconds. The unit is told from where the call comes: the module that also defines FFmpeg's
// filter library's version function.
#pragma once

namespace frei0r {

// Seconds per unit of the time a host passed when calling from the code at `caller` (a return
// address): 0.001 from FFmpeg's filter library, else 1.
double secondsPerTimeUnit(const void* caller);

}  // namespace frei0r
