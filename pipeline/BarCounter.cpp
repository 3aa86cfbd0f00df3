/*
 * Detects a new bar by the phase dropping more than 0.5 below the one advance last stored.
 */
#include "pipeline/BarCounter.h"

namespace pipeline {

float BarCounter::advance(float barPhase) {
    // Tested before the phase is stored: 0.9 then 0.1 counts a bar, returning 1.1 from a fresh
    // counter.
    if (wrapped(barPhase)) bars_ += 1.0f;
    lastBarPhase_ = barPhase;
    return bars_ + barPhase;
}

float BarCounter::beatClock(float barPhase) const {
    return (wrapped(barPhase) ? bars_ + 1.0f : bars_) + barPhase;
}

void BarCounter::reset() {
    bars_ = 0.0f;
    lastBarPhase_ = 0.0f;
}

}  // namespace pipeline
