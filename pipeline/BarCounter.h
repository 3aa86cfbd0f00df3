// Counts whole bars from the host's bar phase so that effects get a beat clock that keeps rising
// across bar boundaries.
#pragma once

namespace pipeline {

class BarCounter {
public:
    // Counts a new bar when the phase wrapped since the last call, remembers the phase and returns
    // bars + phase.
    float advance(float barPhase);
    // The clock `advance` would return for this phase, without counting anything, so that passes
    // drawn before the main pass of a frame see the same clock as the main pass.
    float beatClock(float barPhase) const;
    void reset();

private:
    bool wrapped(float barPhase) const { return barPhase < lastBarPhase_ - 0.5f; }

    float bars_ = 0.0f;
    float lastBarPhase_ = 0.0f;
};

}  // namespace pipeline
