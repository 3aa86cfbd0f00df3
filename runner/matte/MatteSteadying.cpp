/*
 * Blends each new matte into a running one, weighting rises and falls differently.
 */
#include "runner/matte/MatteSteadying.h"

namespace runner {

MatteSteadying::MatteSteadying(float keptWhereAppearing, float keptWhereLeaving)
    : keptWhereAppearing_(keptWhereAppearing), keptWhereLeaving_(keptWhereLeaving) {}

const cv::Mat& MatteSteadying::add(const cv::Mat& matte) {
    // steady_ starts empty, so the first matte is copied, as is one of a new size.
    if (steady_.size() != matte.size()) {
        matte.copyTo(steady_);
        return steady_;
    }
    for (int y = 0; y < matte.rows; ++y) {
        const float* next = matte.ptr<float>(y);
        float* steady = steady_.ptr<float>(y);
        for (int x = 0; x < matte.cols; ++x) {
            // With 0.2 and 0.5, a rise from 0 to 1 gives 0.8, a fall from 1 to 0 gives 0.5.
            const float kept = next[x] > steady[x] ? keptWhereAppearing_ : keptWhereLeaving_;
            steady[x] = steady[x] * kept + next[x] * (1.0f - kept);
        }
    }
    return steady_;
}

}  // namespace runner
