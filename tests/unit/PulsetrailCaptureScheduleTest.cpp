// When Pulsetrail's echo pass captures the live frame: every `Interval` passes, rounded half up,
// and a defined answer for any interval and count.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "effect/Pulsetrail.h"

namespace {

TEST(PulsetrailCaptureScheduleTest, EveryIntervalFramesRoundedHalfUp) {
    const struct {
        float interval;
        std::vector<int> captures;  // among echo passes 1..12
    } cases[] = {
        {4.0f, {4, 8, 12}},
        {1.0f, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {1.49f, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {2.5f, {3, 6, 9, 12}},
        {5.4f, {5, 10}},
    };
    for (const auto& c : cases) {
        std::vector<int> captures;
        for (int n = 1; n <= 12; ++n)
            if (Pulsetrail::IsCaptureFrame(n, c.interval)) captures.push_back(n);
        EXPECT_EQ(captures, c.captures) << "Interval " << c.interval;
    }
}

// Any float and the last count before the counter wraps give a defined answer (the sanitiser
// build turns a float converted outside the integer's range into a failure).
TEST(PulsetrailCaptureScheduleTest, DefinedForAnyIntervalAndCount) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr std::uint32_t kLast = std::numeric_limits<std::uint32_t>::max();  // 15 mod 30
    const struct {
        float interval;
        bool capture;
    } cases[] = {{std::numeric_limits<float>::quiet_NaN(), true},
                 {-kInf, true},
                 {-1e30f, true},
                 {kInf, false},
                 {1e30f, false},
                 {5.0f, true},
                 {4.0f, false}};
    for (const auto& c : cases)
        EXPECT_EQ(Pulsetrail::IsCaptureFrame(kLast, c.interval), c.capture) << c.interval;
}

}  // namespace
