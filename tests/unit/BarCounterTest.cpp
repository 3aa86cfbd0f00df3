#include <gtest/gtest.h>

#include "pipeline/BarCounter.h"

namespace pipeline {
namespace {

TEST(BarCounterTest, CountsABarWhenThePhaseWraps) {
    const struct {
        float first, second;
        float clock;
    } cases[] = {
        {0.95f, 0.02f, 1.02f},  // wrapped: one more bar
        {0.30f, 0.10f, 0.10f},  // went back a little: no bar
        {0.60f, 0.05f, 1.05f},
        {0.20f, 0.70f, 0.70f},
    };
    for (const auto& c : cases) {
        BarCounter counter;
        EXPECT_FLOAT_EQ(counter.advance(c.first), c.first);
        EXPECT_FLOAT_EQ(counter.advance(c.second), c.clock) << c.first << " then " << c.second;
    }
}

TEST(BarCounterTest, KeepsCountingAcrossManyBars) {
    BarCounter counter;
    float clock = 0.0f;
    for (int bar = 0; bar < 3; ++bar)
        for (const float phase : {0.0f, 0.25f, 0.5f, 0.75f, 0.95f}) clock = counter.advance(phase);
    EXPECT_FLOAT_EQ(clock, 2.95f);
    counter.reset();
    EXPECT_FLOAT_EQ(counter.advance(0.1f), 0.1f);
}

TEST(BarCounterTest, BeatClockMatchesTheNextAdvanceWithoutCounting) {
    BarCounter counter;
    counter.advance(0.95f);
    // Passes drawn before the main pass of the wrapping frame see the clock go on, not back.
    EXPECT_FLOAT_EQ(counter.beatClock(0.02f), 1.02f);
    EXPECT_FLOAT_EQ(counter.beatClock(0.02f), 1.02f);
    EXPECT_FLOAT_EQ(counter.advance(0.02f), 1.02f);
    EXPECT_FLOAT_EQ(counter.beatClock(0.03f), 1.03f);
}

}  // namespace
}  // namespace pipeline
