/*
 * Converts the steady clock's reading to whole nanoseconds first, then to seconds as a double.
 */
#include "platform/SteadyClock.h"

#include <chrono>

namespace platform {

double steadySeconds() {
    const auto sinceOrigin = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    return static_cast<double>(sinceOrigin.count()) / 1e9;
}

}  // namespace platform
