// The clock behind the `time`, `deltaTime` and `frame` uniforms. By default `time` is wall-clock
// seconds since the instance was made; when FX_HOST_CLOCK (or its older name FX_DEMO_CLOCK) is set
// in the environment it follows the host's time instead, folded into 4096 s, with `deltaTime`
// limited to 0..0.25 s.
#pragma once

#include <cstdint>

namespace ffglqs {

class FrameClock {
public:
    FrameClock();
    // Starts at a given wall-clock instant (nanoseconds since 1970) instead of now, with
    // `framesCounted` frames already counted.
    explicit FrameClock(std::int64_t startNanoseconds, std::uint32_t framesCounted = 0);

    // Advances one frame; `hostTime` is the host's clock in seconds as last received.
    void update(double hostTime);
    // The same with the mode and the wall clock given, so the arithmetic can be checked alone.
    void update(double hostTime, bool hostClockMode, std::int64_t wallNowNanoseconds);

    float time() const { return time_; }
    float deltaTime() const { return deltaTime_; }
    // Counts from 1 and wraps to 0 after 2^31 - 1, staying within the uniform's int.
    std::int32_t frame() const { return static_cast<std::int32_t>(frame_ & 0x7fffffffu); }

    // True when FX_HOST_CLOCK or FX_DEMO_CLOCK exists; read once per process, on first use.
    static bool hostClockMode();
    static std::int64_t wallNowNanoseconds();

private:
    std::int64_t start_;
    float time_ = 0.0f;
    float deltaTime_ = 0.0f;
    std::uint32_t frame_ = 0;  // unsigned, so that counting on past the end wraps
};

}  // namespace ffglqs
