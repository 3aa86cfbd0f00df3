// The frame times a filter instance is given: in order, or out of order and with frames left out,
// as MLT's parallel processing hands them to each of its instances.
#include <gtest/gtest.h>

#include "runner/frei0r/FrameOrder.h"

namespace {

TEST(FrameOrderTest, ReportsFramesThatComeBackwardsOrLeaveFramesOut) {
    struct Case {
        std::vector<double> times;
        // Index of the first time reported; -1 for none.
        int reported;
    };
    const std::vector<Case> cases = {
        {{0.0, 0.04, 0.08, 0.12, 0.16}, -1},
        // The same frame again (a parameter changed) and a rate with jitter.
        {{0.0, 0.04, 0.04, 0.08, 0.1201, 0.1599}, -1},
        {{0.0, 0.04, 0.08, 0.04}, 3},
        {{0.04, 0.0, 0.08}, 1},
        {{0.0, 0.04, 0.08, 0.28, 0.32}, 3},
        // Every other frame, as one of two instances gets them: the step is learnt from the
        // smallest one seen.
        {{0.0, 0.08, 0.16, 0.20, 0.28}, 4},
    };
    for (const Case& c : cases) {
        frei0r::FrameOrder order;
        int reported = -1;
        for (std::size_t i = 0; i < c.times.size() && reported < 0; ++i)
            if (!order.follow(c.times[i]).empty()) reported = static_cast<int>(i);
        EXPECT_EQ(reported, c.reported) << ::testing::PrintToString(c.times);
    }
}

}  // namespace
