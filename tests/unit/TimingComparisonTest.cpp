// The figures the benchmark reports from its timings: medians, and ratios taken run by run
// against the yardstick run paired with each.
#include <gtest/gtest.h>

#include "runner/bench/TimingComparison.h"

namespace runner {
namespace {

TEST(TimingComparisonTest, SummariesOfOddEvenAndNoSamples) {
    const TimingSummary odd = TimingSummary::of({5.0, 1.0, 3.0});
    EXPECT_EQ(odd.median, 3.0);
    EXPECT_EQ(odd.mean, 3.0);
    EXPECT_EQ(odd.minimum, 1.0);
    EXPECT_EQ(odd.maximum, 5.0);
    EXPECT_EQ(odd.count, 3);

    const TimingSummary even = TimingSummary::of({4.0, 1.0, 10.0, 2.0});
    EXPECT_EQ(even.median, 3.0);
    EXPECT_EQ(even.mean, 4.25);

    const TimingSummary none = TimingSummary::of({});
    EXPECT_EQ(none.count, 0);
    EXPECT_EQ(none.median, 0.0);
}

TEST(TimingComparisonTest, RatiosAreTakenRunByRunNotFromTheMedians) {
    // The machine slows down half-way: the paired ratio stays 10 while the ratio of the medians
    // would not.
    const TimingComparison slowdown =
        TimingComparison::of({10.0, 10.0, 40.0, 40.0, 40.0}, {1.0, 1.0, 4.0, 4.0, 4.0});
    EXPECT_EQ(slowdown.ratio.median, 10.0);
    EXPECT_EQ(slowdown.ratio.minimum, 10.0);
    EXPECT_EQ(slowdown.ratio.maximum, 10.0);
    EXPECT_EQ(slowdown.ms.median, 40.0);
    EXPECT_EQ(slowdown.yardstickMs.median, 4.0);

    // Unpaired runs count only in their own summary; a yardstick of 0 ms gives no ratio.
    const TimingComparison uneven = TimingComparison::of({6.0, 8.0, 100.0}, {2.0, 0.0});
    EXPECT_EQ(uneven.ms.count, 3);
    EXPECT_EQ(uneven.yardstickMs.count, 2);
    EXPECT_EQ(uneven.ratio.count, 1);
    EXPECT_EQ(uneven.ratio.median, 3.0);
}

}  // namespace
}  // namespace runner
