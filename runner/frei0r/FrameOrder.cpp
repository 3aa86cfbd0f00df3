#include "runner/frei0r/FrameOrder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace frei0r {

namespace {

// A step this many frames long leaves at least one frame out; below it is a frame's own jitter.
constexpr double kSkippedFrames = 1.5;

std::string seconds(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f s", value);
    return text;
}

}  // namespace

std::string FrameOrder::follow(double time) {
    if (!std::isfinite(time)) return "";
    const std::optional<double> last = last_;
    last_ = time;
    if (!last || time == *last) return "";
    const double step = time - *last;
    if (step < 0.0)
        return "the frame at " + seconds(time) + " came after the one at " + seconds(*last);
    const bool skipped = frame_ && step > kSkippedFrames * *frame_;
    frame_ = std::min(step, frame_.value_or(step));
    if (!skipped) return "";
    return "the frame at " + seconds(time) + " followed the one at " + seconds(*last) +
           " with the frames between left out";
}

}  // namespace frei0r
