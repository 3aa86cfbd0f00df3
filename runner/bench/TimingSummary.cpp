/*
 * Reduces a list of timings to its summary, working on a copy it may sort.
 */
#include "runner/bench/TimingSummary.h"

#include <algorithm>
#include <numeric>

namespace runner {

TimingSummary TimingSummary::of(std::vector<double> samples) {
    TimingSummary summary;
    if (samples.empty()) return summary;
    // Median, minimum and maximum are read by position: {4, 1, 3, 2} becomes {1, 2, 3, 4}, median
    // 0.5 * (2 + 3) = 2.5.
    std::sort(samples.begin(), samples.end());
    const std::size_t n = samples.size();
    summary.count = static_cast<int>(n);
    summary.median = n % 2 == 1 ? samples[n / 2] : 0.5 * (samples[n / 2 - 1] + samples[n / 2]);
    summary.mean = std::accumulate(samples.begin(), samples.end(), 0.0) / static_cast<double>(n);
    summary.minimum = samples.front();
    summary.maximum = samples.back();
    return summary;
}

}  // namespace runner
