/*
 * Checks the arithmetic that sizes the render targets and times the stateful passes, without a GL
 * context. The size functions scale a viewport or input, then apply lower bounds, pixel budgets
 * and the texture limit. The timing functions compare the host time with a stored clock, where -1
 * means that nothing has happened yet, and decide on a step, a capture or a restart. Most tests
 * are tables whose rows sit at or just beside a bound, so a changed constant or comparison shows
 * in a single row.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "framework/FrameworkSettings.h"
#include "pipeline/FrameGeometry.h"

namespace framework {

// Lets googletest print sizes readably in failures. It has to be in the namespace of Size, where
// argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& out, const Size& size) {
    return out << size.width << " x " << size.height;
}

}  // namespace framework

namespace pipeline {
namespace {

// Rules out two common alternatives: rounding halves to even would turn 2.5 into 2, and floor(x +
// 0.5) would turn -2.5 into -2.
TEST(FrameGeometryTest, NearestRoundsHalvesAwayFromZero) {
    const struct {
        double x;
        int expected;
    } cases[] = {{0.5, 1}, {1.5, 2}, {2.5, 3}, {-0.5, -1}, {-2.5, -3}, {2.49, 2}, {-2.51, -3}};
    for (const auto& c : cases) EXPECT_EQ(nearest(c.x), c.expected) << c.x;
}

// The width is 480 and the height follows the aspect: 480 * 1920 / 1080 is 853.33, so 853. Very
// flat outputs are raised to 16 rows, as 4000 x 100 would give 12. A size of 0 x 0 counts as
// square instead of dividing by zero.
TEST(FrameGeometryTest, FieldSizeFollowsTheRecordedAspectRatio) {
    const struct {
        int width, height;
        Size expected;
    } cases[] = {
        {1920, 1080, {480, 270}}, {1280, 720, {480, 270}}, {1080, 1920, {480, 853}},
        {4000, 100, {480, 16}},   {0, 0, {480, 480}},      {960, 1, {480, 16}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fieldSize(c.width, c.height, 16384), c.expected) << c.width << " x " << c.height;
}

// Outputs taller than 9:16 (LED strips, pixel-mapped fixtures) keep their aspect in a narrower
// field within the texel budget, and no side exceeds the driver's limit.
TEST(FrameGeometryTest, TallFieldsStayWithinTheBudgetAndTheTextureLimit) {
    // The width is rounded first and the height follows from it: 3 x 104 gets width 109, and 109 *
    // 104 / 3 is 3778.67, so 3779. Where the height would pass the limit it is set to the limit
    // and the width is derived from it: 16384 / 2048 is 8. The width never falls below 1.
    const struct {
        int width, height, limit;
        Size expected;
    } cases[] = {
        {1, 40, 16384, {101, 4040}},     {3, 104, 16384, {109, 3779}},
        {16, 600, 16384, {104, 3900}},   {2, 59, 16384, {118, 3481}},
        {21, 453, 16384, {138, 2977}},   {1, 2048, 16384, {8, 16384}},
        {1, 4096, 16384, {4, 16384}},    {1, 2048, 8192, {4, 8192}},
        {1, 1000000, 16384, {1, 16384}}, {900, 1600, 1024, {480, 853}},
        {1, 40, 1024, {26, 1024}},       {0, 2'000'000'000, 16384, {1, 16384}},
    };
    for (const auto& c : cases) {
        const Size field = fieldSize(c.width, c.height, c.limit);
        EXPECT_EQ(field, c.expected) << c.width << " x " << c.height << " limit " << c.limit;
        // Rounding each side may cross the budget by a fraction of a row.
        EXPECT_LE(static_cast<double>(field.width) * field.height, 1.01 * kFieldTexelBudget);
    }
}

TEST(FrameGeometryTest, FieldTexelIsOneOverTheFieldSize) {
    const Texel texel = fieldTexel({480, 270});
    EXPECT_FLOAT_EQ(texel.x, 1.0f / 480.0f);
    EXPECT_FLOAT_EQ(texel.y, 1.0f / 270.0f);
}

TEST(FrameGeometryTest, RenderScaleFromTheOptionAndTheViewport) {
    // Option 0 is Auto: the scale is the square root of 8294400 (3840 x 2160) over the pixel
    // count, at most 1. 7680 x 4320 has four times the pixels and gets 0.5. A scale that is barely
    // below 1 is dropped in favour of full size. Options are rounded, so 1.6 selects 2, which is
    // 0.75.
    const struct {
        float option;
        int width, height;
        float expected;
    } cases[] = {
        {0.0f, 1920, 1080, 1.0f},
        {0.0f, 7680, 4320, 0.5f},
        {0.0f, 3840, 2400, 1.0f},  // s = 0.949, not below 0.92
        {0.0f, 4096, 2400, static_cast<float>(std::sqrt(8294400.0 / 9830400.0))},
        {0.0f, 0, 0, 1.0f},
        {1.0f, 7680, 4320, 1.0f},
        {1.6f, 1920, 1080, 0.75f},
        {3.0f, 1920, 1080, 0.5f},
        {4.0f, 7680, 4320, 0.5f},  // unknown option values count as Auto
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(renderScale(c.option, c.width, c.height), c.expected)
            << c.option << " at " << c.width << " x " << c.height;
    // Confirms that this viewport lies just under 0.92, so its row above really tests the scaled
    // side of that bound.
    EXPECT_NEAR(renderScale(0.0f, 4096, 2400), 0.9186f, 1e-4f);
}

TEST(FrameGeometryTest, RenderSizeKeepsSixteenPerSide) {
    EXPECT_EQ(renderSize(20, 20, 0.5f), (Size{16, 16}));
    // The height before the minimum of 16 stays available, since renderSize hides that 20 * 0.5
    // was 10.
    EXPECT_EQ(unclampedRenderHeight(20, 0.5f), 10);
    EXPECT_EQ(renderSize(7680, 4320, 0.5f), (Size{3840, 2160}));
    EXPECT_EQ(renderSize(1001, 999, 0.5f), (Size{501, 500}));  // 500.5 and 499.5 round up
}

TEST(FrameGeometryTest, StabiliserSizeIsTheInputLimitedToTheRenderSizeBelowFullScale) {
    // At half scale the input is cut to the render size. At full scale it keeps its own 1088 rows
    // although the render target has 1080. An empty input still gives a valid 1 x 1 texture size.
    EXPECT_EQ(stabiliserSize(1920, 1088, 0.5f, renderSize(1920, 1080, 0.5f)), (Size{960, 540}));
    EXPECT_EQ(stabiliserSize(1920, 1088, 1.0f, renderSize(1920, 1080, 1.0f)), (Size{1920, 1088}));
    EXPECT_EQ(stabiliserSize(0, 0, 1.0f, {16, 16}), (Size{1, 1}));
}

// Positive intervals are clamped to 1/240 to 1/15 s. Zero or negative ones are not clamped but
// replaced by 1/60, as there is no usable interval.
TEST(FrameGeometryTest, FieldStepIsTheClampedHostInterval) {
    const struct {
        double time, clock;
        float step;
    } cases[] = {
        {0.0, -1.0, 1.0f / 60.0f},    // no previous time
        {5.0, 5.0, 1.0f / 60.0f},     // time did not advance
        {4.0, 5.0, 1.0f / 60.0f},     // time went backwards
        {7.0, 5.0, 1.0f / 15.0f},     // a jump of 2 s
        {5.001, 5.0, 1.0f / 240.0f},  // 1 ms
        {5.04, 5.0, 0.04f},           // within the bounds
    };
    for (const auto& c : cases) {
        const FieldStep result = fieldStep(c.time, c.clock);
        EXPECT_NEAR(result.step, c.step, 1e-6f) << c.time << " after " << c.clock;
        // The clock takes the host time itself, even after a jump back, so the next interval is
        // measured from there and not from the old, later time.
        EXPECT_EQ(result.clock, c.time);
    }
}

TEST(FrameGeometryTest, FieldStepOfAHostTimeThatNeverChangesStaysAtOneSixtieth) {
    double clock = -1.0;
    for (int frame = 0; frame < 3; ++frame) {
        const FieldStep result = fieldStep(2.0, clock);
        EXPECT_FLOAT_EQ(result.step, 1.0f / 60.0f);
        // Feeding the clock back covers both ways to the default: no previous time in the first
        // frame, an unchanged time afterwards.
        clock = result.clock;
    }
}

TEST(FrameGeometryTest, TimeConstantsAreStatedPerFrameAtSixtyFramesPerSecond) {
    const float sixtieth = 1.0f / 60.0f;
    // 0.72 is 0.9 * 0.8, the share kept per frame at 60 frames per second. A step of 1/30 s counts
    // as two such frames, so the share is squared: 1 - 0.5184 = 0.4816.
    EXPECT_NEAR(smoothingFloor(0.8f, sixtieth), 1.0f - 0.72f, 1e-6f);
    EXPECT_NEAR(smoothingFloor(0.8f, 1.0f / 30.0f), 1.0f - 0.72f * 0.72f, 1e-6f);
    EXPECT_FLOAT_EQ(smoothingFloor(0.0f, sixtieth), 1.0f);
    EXPECT_FLOAT_EQ(smoothingFloor(-0.5f, sixtieth), 1.0f);  // no NaN from a negative base

    EXPECT_NEAR(motionDecay(0.9f, sixtieth), 0.9f, 1e-6f);
    // 1/15 s is four frames at 60 per second, so the decay is 0.9 to the fourth power, about
    // 0.656. Motion then fades equally fast at any frame rate.
    EXPECT_NEAR(motionDecay(0.9f, 1.0f / 15.0f), 0.9f * 0.9f * 0.9f * 0.9f, 1e-6f);
    // A decay of 1 would never fade; it is held just below.
    EXPECT_NEAR(motionDecay(1.0f, sixtieth), 0.999f, 1e-6f);
    EXPECT_FLOAT_EQ(motionDecay(0.0f, sixtieth), 0.0f);

    EXPECT_FLOAT_EQ(motionHistoryThreshold(0.0f), 0.14f);
    EXPECT_NEAR(motionHistoryThreshold(1.0f), 0.03f, 1e-6f);
}

// The newest capture is in the slot before next, going round at 0. With 3 slots and next 1, the
// newest is 0, then 2, then 1, which is the oldest because it will be overwritten next. Indices
// past the number of slots stay on that oldest one.
TEST(FrameGeometryTest, CapturedSlotsAreNewestFirstAndRepeatTheOldest) {
    const struct {
        int count, next;
        int slots[4];
    } cases[] = {
        {3, 1, {0, 2, 1, 1}}, {3, 0, {2, 1, 0, 0}}, {4, 2, {1, 0, 3, 2}},
        {1, 0, {0, 0, 0, 0}}, {2, 1, {0, 1, 1, 1}},
    };
    for (const auto& c : cases)
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(capturedSlot(i, c.count, c.next), c.slots[i])
                << "index " << i << ", " << c.count << " slots, next " << c.next;
}

// Sizes above 1920 x 1080 pixels shrink by one factor on both sides and are rounded down. 4000 x
// 3000 becomes 1662.8 x 1247.1, so 1662 x 1247; rounding the width up to 1663 would already exceed
// the budget. Tiny targets are raised to 8 per side.
TEST(FrameGeometryTest, CaptureSizeStaysWithinTheCapturePixelBudget) {
    const struct {
        int width, height;
        float scale;
        Size expected;
    } cases[] = {
        {1920, 1080, 0.5f, {960, 540}},   {3840, 2160, 0.5f, {1920, 1080}},  // exactly at the bound
        {7680, 4320, 0.5f, {1920, 1080}},  // 3840 x 2160 before the bound
        {7680, 4320, 1.0f, {1920, 1080}}, {10, 10, 0.5f, {8, 8}},
        {4000, 3000, 1.0f, {1662, 1247}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(captureSize(c.width, c.height, c.scale), c.expected)
            << c.width << " x " << c.height << " at " << c.scale;
}

// Takes the values from a default FrameworkSettings, so a change to those defaults changes the
// expected sizes of the rows that use them.
PreSettings defaultPreSettings() {
    const framework::FrameworkSettings settings;
    return {settings.preScale,
            settings.prePixelBudget,
            {settings.fixedPreWidth, settings.fixedPreHeight}};
}

// Half of 1920 x 1080 would have 540 rows, so the target is raised to 720. The budget comes last
// and may go below that: 1920 x 1080 shrinks by about 0.707 to 1357 x 763. A scale of 2 may exceed
// the render size, and a fixed size replaces both scale and budget.
TEST(FrameGeometryTest, PreTargetSizeKeepsRowsThenTheBudget) {
    const PreSettings defaults = defaultPreSettings();
    const struct {
        Size render;
        PreSettings settings;
        Size expected;
    } cases[] = {
        {{1920, 1080}, defaults, {1280, 720}},
        {{1280, 720}, defaults, {1280, 720}},   // small output: full size
        {{3840, 2160}, defaults, {1357, 763}},  // 1920 x 1080 before the budget
        {{16, 16}, defaults, {16, 16}},
        {{1000, 900}, {0.5f, 100, {}}, {67, 60}},  // the budget is at least 4096 pixels
        {{640, 360}, {2.0f, 1036800, {}}, {1280, 720}},
        {{1920, 1080}, {0.5f, 1036800, {64, 32}}, {64, 32}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(preTargetSize(c.render, c.render.height, c.settings), c.expected)
            << "render " << c.render;
}

// The lower bound of 0.02 s applies to the parameter but not to the setting. The expected setting
// is widened from float, because 0.01f is not equal to the double 0.01.
TEST(FrameGeometryTest, CaptureIntervalIsTheDelayParameterAtLeastTwoHundredthsOrTheSetting) {
    EXPECT_DOUBLE_EQ(captureIntervalFrom(0.01f, 0.1f), 0.02);
    EXPECT_DOUBLE_EQ(captureIntervalFrom(0.0f, 0.1f), 0.02);
    EXPECT_DOUBLE_EQ(captureIntervalFrom(0.5f, 0.1f), 0.5);
    // Without a Delay parameter the setting stands, also below 0.02 s.
    EXPECT_DOUBLE_EQ(captureIntervalFrom(std::nullopt, 0.01f), static_cast<double>(0.01f));
}

// New slots are refilled even when no capture is due, since they hold no pictures yet. Otherwise a
// pause of more than 1.5 s or a step back in time refills them all, so that old pictures do not
// mix with new ones.
TEST(FrameGeometryTest, CaptureIsDueAfterTheIntervalAndRefillsAfterAPause) {
    const struct {
        double time, clock;
        bool reallocated;
        CaptureDue expected;
    } cases[] = {
        {1.0, -1.0, false, CaptureDue::Refill},  // nothing captured yet
        {1.05, 1.0, true, CaptureDue::Refill},   // new slots
        {1.05, 1.0, false, CaptureDue::None},
        {1.1, 1.0, false, CaptureDue::Single},  // exactly the interval
        {2.5, 1.0, false, CaptureDue::Single},  // a pause of exactly 1.5 s
        {3.0, 1.0, false, CaptureDue::Refill},  // a pause of 2 s
        {0.5, 1.0, false, CaptureDue::Refill},  // the host time went backwards
    };
    for (const auto& c : cases)
        EXPECT_EQ(captureDue(c.time, c.clock, 0.1, c.reallocated), c.expected)
            << c.time << " after " << c.clock << (c.reallocated ? ", reallocated" : "");
}

TEST(FrameGeometryTest, ACaptureExactlyTheIntervalLaterIsDue) {
    // The default setting and a Delay of 0.1, at host times whose difference rounds either way.
    const double intervals[] = {
        captureIntervalFrom(std::nullopt, framework::FrameworkSettings{}.captureInterval),
        captureIntervalFrom(0.1f, 0.5f)};
    const struct {
        double time, clock;
        CaptureDue expected;
    } cases[] = {
        {1.1, 1.0, CaptureDue::Single},  {1.2, 1.1, CaptureDue::Single},
        {0.3, 0.2, CaptureDue::Single},  {3600.3, 3600.2, CaptureDue::Single},
        {1.0999, 1.0, CaptureDue::None},
    };
    for (const double interval : intervals)
        for (const auto& c : cases)
            EXPECT_EQ(captureDue(c.time, c.clock, interval, false), c.expected)
                << c.time << " after " << c.clock << ", interval " << interval;
}

// A restart always comes with a step of 1/60, because the measured interval means nothing to a
// fresh memory. Without a restart the interval is clamped to 1/240 to 1/15 s. An unchanged time
// therefore gives 1/240 here, where fieldStep gives 1/60.
TEST(FrameGeometryTest, StateStepRestartsTheMemoryAfterAPauseOrAReallocation) {
    const struct {
        double time, clock;
        bool reallocated;
        StateStep expected;
    } cases[] = {
        {1.0, -1.0, false, {1.0f / 60.0f, true}},  // no previous state frame
        {2.2, 1.0, false, {1.0f / 60.0f, true}},   // 1.2 s later
        {0.9, 1.0, false, {1.0f / 60.0f, true}},   // backwards
        {1.02, 1.0, true, {1.0f / 60.0f, true}},
        {1.5, 1.0, false, {1.0f / 15.0f, false}},  // 0.5 s later
        {2.0, 1.0, false, {1.0f / 15.0f, false}},  // exactly 1 s: still the same memory
        {1.0, 1.0, false, {1.0f / 240.0f, false}},
        {1.02, 1.0, false, {0.02f, false}},
    };
    for (const auto& c : cases) {
        const StateStep step = stateStep(c.time, c.clock, c.reallocated);
        EXPECT_NEAR(step.step, c.expected.step, 1e-6f) << c.time << " after " << c.clock;
        EXPECT_EQ(step.restart, c.expected.restart) << c.time << " after " << c.clock;
    }
}

}  // namespace
}  // namespace pipeline
