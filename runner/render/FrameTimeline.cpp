#include "runner/render/FrameTimeline.h"

namespace runner {

double FrameTimeline::place(const std::optional<double>& inputSeconds) {
    double seconds = placed_ / framesPerSecond_;
    if (!retimed_ && inputSeconds) {
        if (!first_) first_ = inputSeconds;
        seconds = *inputSeconds - *first_;
    } else if (!retimed_ && first_) {
        // A frame without a time in a timed input follows the one before.
        seconds = last_ + 1.0 / framesPerSecond_;
    }
    ++placed_;
    last_ = seconds;
    return seconds;
}

}  // namespace runner
