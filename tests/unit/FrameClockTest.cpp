/*
 * Drives FrameClock with made-up times and checks time, step and frame count after each sequence.
 * The flag passed to update chooses between the host time, in seconds, and the system time, in
 * nanoseconds since the clock's construction. Host steps are limited to between 0 and 0.25 s,
 * while system-clock steps are passed on as they are. The frame count advances with each update in
 * either mode.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "sdk/FrameClock.h"

namespace {

struct HostClockCase {
    const char* what;
    // Order matters: the step comes from the last two entries, or from 0 and the entry if there is
    // just one.
    std::vector<double> hostTimes;  // one per processed frame
    float time;                     // after the last frame
    float deltaTime;
};

class FrameClockHostModeTest : public ::testing::TestWithParam<HostClockCase> {};

TEST_P(FrameClockHostModeTest, FoldsAndLimitsTheHostTime) {
    const HostClockCase& c = GetParam();
    ffglqs::FrameClock clock(0);
    // The system time stays at 0, so the results can come from the host times alone.
    for (double t : c.hostTimes) clock.update(t, true, 0);
    EXPECT_FLOAT_EQ(clock.time(), c.time) << c.what;
    EXPECT_FLOAT_EQ(clock.deltaTime(), c.deltaTime) << c.what;
    EXPECT_EQ(clock.frame(), static_cast<int>(c.hostTimes.size())) << c.what;
}

// 5000.5 folds to 904.5, and the step from 0 is cut to 0.25. Going from 3 to -1.5 would be a step
// of -4.5, so it becomes 0. The steady case subtracts in float, because the rounded times do not
// differ by exactly 1/60.
INSTANTIATE_TEST_SUITE_P(
    Cases, FrameClockHostModeTest,
    ::testing::Values(HostClockCase{"folded into 4096 s", {4096.0 + 904.5}, 904.5f, 0.25f},
                      HostClockCase{"negative time keeps its sign", {3.0, -1.5}, -1.5f, 0.0f},
                      HostClockCase{"first frame jumps at most 0.25 s", {100.0}, 100.0f, 0.25f},
                      HostClockCase{"steady 1/60 s",
                                    {10.0, 10.0 + 1.0 / 60},
                                    10.0f + 1.0f / 60,
                                    (10.0f + 1.0f / 60) - 10.0f},
                      HostClockCase{"backwards jump gives 0", {5.0, 4.0}, 4.0f, 0.0f},
                      HostClockCase{"no host time leaves 0", {0.0, 0.0}, 0.0f, 0.0f}));

TEST(FrameClockHostTimeTest, ANonNumberHostTimeGivesZeroStep) {
    ffglqs::FrameClock clock(0);
    clock.update(1.0, true, 0);
    clock.update(NAN, true, 0);
    // The time itself passes NaN on; just the step is protected.
    EXPECT_TRUE(std::isnan(clock.time()));
    EXPECT_FLOAT_EQ(clock.deltaTime(), 0.0f);
}

// The step is taken between folded times. From just below 4096 to 0 it is negative and becomes 0,
// so the frame at the fold stands still.
TEST(FrameClockHostTimeTest, FoldAtMultipleOf4096GivesZeroStep) {
    ffglqs::FrameClock clock(0);
    clock.update(4096.0 - 1.0 / 60, true, 0);
    clock.update(4096.0, true, 0);
    EXPECT_FLOAT_EQ(clock.time(), 0.0f);
    EXPECT_FLOAT_EQ(clock.deltaTime(), 0.0f);
}

TEST(FrameClockWallModeTest, FirstDeltaIsTheTimeSinceConstruction) {
    // A float near this value moves in steps of over 100 s, so the start must be subtracted before
    // the conversion to float.
    const std::int64_t start = 1'700'000'000'000'000'000;
    ffglqs::FrameClock clock(start);
    clock.update(123.0, false, start + 7'500'000'000);  // the host time is ignored here
    EXPECT_FLOAT_EQ(clock.time(), 7.5f);
    // The limit of 0.25 s for host steps does not apply here.
    EXPECT_FLOAT_EQ(clock.deltaTime(), 7.5f);
    clock.update(0.0, false, start + 7'750'000'000);
    EXPECT_FLOAT_EQ(clock.time(), 7.75f);
    EXPECT_NEAR(clock.deltaTime(), 0.25f, 1e-6f);
    EXPECT_EQ(clock.frame(), 2);
}

TEST(FrameClockWallModeTest, ASystemClockSetBackShowsAsNegativeStep) {
    ffglqs::FrameClock clock(1'000'000'000);
    clock.update(0.0, false, 3'000'000'000);
    clock.update(0.0, false, 2'000'000'000);
    // Unlike a host time that jumps back, this step is not raised to 0.
    EXPECT_FLOAT_EQ(clock.deltaTime(), -1.0f);
}

// A show that runs for months: the frame uniform wraps from 2^31 - 1 to 0 and counts on, both
// where the 31 bits run out and where the 32-bit count itself wraps, never going negative.
TEST(FrameClockCounterTest, WrapsToZeroWithoutGoingNegative) {
    const struct {
        // The count the clock starts from; the first update already shows the next one. The frame
        // is its low 31 bits: 0xfffffffe steps to 0xffffffff, shown as 0x7fffffff, then wraps to
        // 0.
        std::uint32_t counted;
        std::int32_t next[3];
    } cases[] = {
        {0x7ffffffdu, {0x7ffffffe, 0x7fffffff, 0}},
        {0xfffffffeu, {0x7fffffff, 0, 1}},
        {0xffffffffu, {0, 1, 2}},
    };
    for (const auto& c : cases) {
        ffglqs::FrameClock clock(0, c.counted);
        for (std::int32_t expected : c.next) {
            clock.update(0.0, true, 0);
            EXPECT_EQ(clock.frame(), expected) << "after " << c.counted;
        }
    }
}

}  // namespace
