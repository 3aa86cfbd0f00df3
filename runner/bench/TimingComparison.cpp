/*
 * Summarises two lists of paired timings and the ratios between their runs.
 */
#include "runner/bench/TimingComparison.h"

#include <algorithm>

namespace runner {

TimingComparison TimingComparison::of(const std::vector<double>& work,
                                      const std::vector<double>& yardstick) {
    // Work {4, 6, 9} against yardstick {2, 0} gives the single ratio 2: the second pair would
    // divide by zero, the third run has no partner.
    std::vector<double> ratios;
    for (std::size_t i = 0; i < std::min(work.size(), yardstick.size()); ++i)
        if (yardstick[i] > 0.0) ratios.push_back(work[i] / yardstick[i]);
    return {TimingSummary::of(work), TimingSummary::of(yardstick),
            TimingSummary::of(std::move(ratios))};
}

}  // namespace runner
