#include "runner/host/FrameTime.h"

#include <cmath>

namespace runner {

FrameTime FrameTime::at(int frameIndex, double framesPerSecond, float bpm) {
    constexpr double kBeatsPerBar = 4.0;
    const double seconds = frameIndex / framesPerSecond;
    const double bars = seconds * bpm / 60.0 / kBeatsPerBar;
    return {seconds, bpm, static_cast<float>(bars - std::floor(bars))};
}

}  // namespace runner
