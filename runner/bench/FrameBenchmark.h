// Whole frames of the plugin as a host runs them: one instance at a fixed output size drawing
// the demo scene, each frame timed on the steady clock from a glFinish before the host's call to
// the glFinish after it. The host's own share of a frame (uploading the picture, clearing its
// framebuffer) is inside the figure, as it is in any host; making the picture is not. Each timed
// frame is paired with a warm run of a yardstick timed just before it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runner/bench/GLCallCounter.h"
#include "runner/bench/TimingComparison.h"
#include "runner/host/FrameTime.h"
#include "runner/host/HostDriver.h"
#include "runner/host/ParameterSetting.h"

namespace runner {

struct FrameMeasurement {
    TimingComparison timing;
    // What the timed frames (after the warm-up) asked the driver for.
    GLCallCounts madeWhileTimed;
};

class FrameBenchmark {
public:
    // The host clock of every benchmark frame: 30 frames per second at 120 beats per minute.
    static FrameTime frameTime(int frame);
    // The demo picture of every benchmark frame. The demo figure enters from outside the picture;
    // the benchmark starts with it a third of the way across, so that every field has a subject.
    static std::vector<std::uint8_t> picture(int frame, unsigned width, unsigned height);
    static constexpr double kFramesPerSecond = 30.0;
    // The field step the pipeline derives from that clock.
    static constexpr float kFieldStep = static_cast<float>(1.0 / kFramesPerSecond);

    // `sendsTime`: the plugin accepts the host's time.
    FrameBenchmark(const HostDriver& driver, bool sendsTime)
        : driver_(driver), sendsTime_(sendsTime) {}

    // Instantiates the effect at width x height, sets the parameters, renders `warmup` untimed
    // and `frames` timed frames, and de-instantiates it. Nothing on failure, with error().
    std::optional<FrameMeasurement> measure(unsigned width, unsigned height,
                                            const std::vector<ParameterSetting>& settings,
                                            int warmup, int frames,
                                            const std::function<void()>& yardstick);
    const std::string& error() const { return error_; }

private:
    const HostDriver& driver_;
    bool sendsTime_;
    std::string error_;
};

}  // namespace runner
