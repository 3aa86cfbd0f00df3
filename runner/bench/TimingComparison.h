// Timings of some work in which each run is paired with a run of a yardstick timed just before
// it, so that a change of the machine's load during the measurement shows on both sides of each
// ratio.
#pragma once

#include <vector>

#include "runner/bench/TimingSummary.h"

namespace runner {

struct TimingComparison {
    TimingSummary ms;
    TimingSummary yardstickMs;
    // Of the per-run ratios work / yardstick.
    TimingSummary ratio;

    // `work` and `yardstick` hold the paired runs, in the same order; extra runs on either side
    // count in its own summary but in no ratio, and a yardstick run of 0 ms gives no ratio.
    static TimingComparison of(const std::vector<double>& work,
                               const std::vector<double>& yardstick);
};

}  // namespace runner
