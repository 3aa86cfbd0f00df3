/*
 * Runs one plugin instance through a continuous series of demo frames and times each against a
 * yardstick. Warm-up frames take the same path as timed ones, but their samples are dropped. A
 * failure after the session has started stops it before nothing is returned.
 */
#include "runner/bench/FrameBenchmark.h"

#include "runner/bench/GpuTimer.h"
#include "runner/host/DemoScene.h"
#include "runner/host/EffectSession.h"

namespace runner {

// At this clock 15 frames span half a second, which is one beat.
FrameTime FrameBenchmark::frameTime(int frame) {
    return FrameTime::at(frame, kFramesPerSecond, 120.0f);
}

std::vector<std::uint8_t> FrameBenchmark::picture(int frame, unsigned width, unsigned height) {
    return DemoScene::render(DemoScene::kCrossingFrames / 3 + frame, width, height);
}

std::optional<FrameMeasurement> FrameBenchmark::measure(
    unsigned width, unsigned height, const std::vector<ParameterSetting>& settings, int warmup,
    int frames, const std::function<void()>& yardstick) {
    EffectSession session(driver_, sendsTime_);
    if (!session.start({0, 0, width, height})) {
        error_ = session.error();
        return std::nullopt;
    }
    for (const ParameterSetting& setting : settings) {
        if (driver_.setParameter(session.instance(), setting.index, setting.value) !=
            ffgl::kSuccess) {
            error_ = "the plugin refused parameter " + std::to_string(setting.index);
            session.stop();
            return std::nullopt;
        }
    }
    const GpuTimer timer(GpuTimer::Method::kSteadyClock);
    std::vector<double> frameSamples, yardstickSamples;
    GLCallCounts afterWarmup = GLCallCounter::now();
    // With 4 warm-up and 12 timed frames this runs frames 0 to 15 and keeps 4 to 15. The clock and
    // the picture carry on across the boundary.
    for (int frame = 0; frame < warmup + frames; ++frame) {
        // Restarts the object count at the first timed frame, so what the warm-up made is left
        // out.
        if (frame == warmup) afterWarmup = GLCallCounter::now();
        const std::vector<std::uint8_t> pixels = picture(frame, width, height);
        const FrameTime time = frameTime(frame);
        const double yardstickMs = timer.warmMilliseconds(yardstick);
        // The timer returns only milliseconds, so the plugin's result leaves the lambda through
        // this variable.
        FFUInt32 result = ffgl::kSuccess;
        const double milliseconds =
            timer.milliseconds([&] { result = session.renderFrame(pixels, width, height, time); });
        if (result != ffgl::kSuccess) {
            // The number in the message counts from one and includes the warm-up frames.
            error_ = session.error() + " (frame " + std::to_string(frame + 1) + ")";
            session.stop();
            return std::nullopt;
        }
        if (frame < warmup) continue;
        // Both samples are added together, so equal positions in the two lists belong to the same
        // frame.
        frameSamples.push_back(milliseconds);
        yardstickSamples.push_back(yardstickMs);
    }
    // Taken before the session stops, so the count ends with the last timed frame.
    const GLCallCounts made = GLCallCounter::now() - afterWarmup;
    if (session.stop() != ffgl::kSuccess) {
        error_ = "the plugin failed to de-instantiate";
        return std::nullopt;
    }
    return FrameMeasurement{TimingComparison::of(frameSamples, yardstickSamples), made};
}

}  // namespace runner
