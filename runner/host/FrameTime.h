// The host clock for one frame: seconds since the start and the position in the current bar
// (4 beats to the bar) at a steady tempo.
#pragma once

namespace runner {

struct FrameTime {
    double seconds = 0.0;
    float bpm = 120.0f;
    // Fraction of the current bar, 0 <= barPhase < 1.
    float barPhase = 0.0f;

    // Frame `frameIndex` of a fixed-rate render.
    static FrameTime at(int frameIndex, double framesPerSecond, float bpm);
    // The clock at a time given in seconds, for hosts that keep their own.
    static FrameTime atSeconds(double seconds, float bpm);
};

}  // namespace runner
