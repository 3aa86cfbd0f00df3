/*
 * Turns a time into a position within a four-beat bar.
 */
#include "runner/host/FrameTime.h"

#include <cmath>

namespace runner {

FrameTime FrameTime::at(int frameIndex, double framesPerSecond, float bpm) {
    return atSeconds(frameIndex / framesPerSecond, bpm);
}

FrameTime FrameTime::atSeconds(double seconds, float bpm) {
    constexpr double kBeatsPerBar = 4.0;
    const double bars = seconds * bpm / 60.0 / kBeatsPerBar;
    // At 120 bpm, 3 seconds are 1.5 bars, so the phase is 0.5.
    return {seconds, bpm, static_cast<float>(bars - std::floor(bars))};
}

}  // namespace runner
