// A monotonic clock for measuring intervals, unaffected by changes of the wall clock.
#pragma once

namespace platform {

// Seconds of the steady clock (nanoseconds / 10^9) from an arbitrary origin.
double steadySeconds();

}  // namespace platform
