// When each rendered frame is shown, from 0 at the first: the input's own times when it has
// them, so that a variable frame rate survives the render, else a fixed rate.
#pragma once

#include <optional>

namespace runner {

class FrameTimeline {
public:
    // `retimed` plays every frame at `framesPerSecond` whatever times the input gives.
    FrameTimeline(double framesPerSecond, bool retimed)
        : framesPerSecond_(framesPerSecond), retimed_(retimed) {}

    // The time of the next frame, which the input shows at `inputSeconds` when that is set.
    double place(const std::optional<double>& inputSeconds);

private:
    double framesPerSecond_;
    bool retimed_;
    int placed_ = 0;
    std::optional<double> first_;
    double last_ = 0.0;
};

}  // namespace runner
