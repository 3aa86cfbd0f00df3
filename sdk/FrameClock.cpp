/*
 * Turns either the wall clock or the host's time into the values the shaders read, one step per
 * update.
 */
#include "sdk/FrameClock.h"

#include <chrono>
#include <cmath>
#include <cstdlib>

namespace ffglqs {

FrameClock::FrameClock() : FrameClock(wallNowNanoseconds()) {}

FrameClock::FrameClock(std::int64_t startNanoseconds, std::uint32_t framesCounted)
    : start_(startNanoseconds), frame_(framesCounted) {}

bool FrameClock::hostClockMode() {
    static const bool on =
        std::getenv("FX_HOST_CLOCK") != nullptr || std::getenv("FX_DEMO_CLOCK") != nullptr;
    return on;
}

std::int64_t FrameClock::wallNowNanoseconds() {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
}

void FrameClock::update(double hostTime) {
    const bool hostMode = hostClockMode();
    update(hostTime, hostMode, hostMode ? 0 : wallNowNanoseconds());
}

void FrameClock::update(double hostTime, bool hostClockMode, std::int64_t wallNowNanoseconds) {
    ++frame_;
    float t;
    float dt;
    if (hostClockMode) {
        // Folding keeps the float's steps at 1/4096 s or finer.
        t = static_cast<float>(std::fmod(hostTime, 4096.0));
        dt = t - time_;
        if (dt > 0.25f) {
            dt = 0.25f;
        } else if (!(dt > 0.0f)) {
            // The fold (4095.9 to 0.1), a host jumping back and a NaN all land here and give a
            // step of zero.
            dt = 0.0f;
        }
    } else {
        const std::int64_t elapsed = wallNowNanoseconds - start_;
        t = static_cast<float>(elapsed) / 1000000.0f / 1000.0f;
        dt = t - time_;
    }
    // Stored only now, because dt above needs the previous frame's time.
    time_ = t;
    deltaTime_ = dt;
}

}  // namespace ffglqs
