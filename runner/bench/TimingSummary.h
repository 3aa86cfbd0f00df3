// The figures reported for a set of timings of the same work: median, mean and spread.
#pragma once

#include <vector>

namespace runner {

struct TimingSummary {
    double median = 0.0;
    double mean = 0.0;
    double minimum = 0.0;
    double maximum = 0.0;
    int count = 0;

    // All zero for no samples; the median of an even count is the mean of the middle two.
    static TimingSummary of(std::vector<double> samples);
};

}  // namespace runner
