// Steadies a matte over time so that its edges do not flicker from frame to frame: where a new
// matte is higher than the steadied one the subject is appearing and it follows quickly, so that a
// moving subject is not cut; where it is lower it follows slowly, so that pixels a frame or two
// drops do not fizz.
#pragma once

#include <opencv2/core.hpp>

namespace runner {

class MatteSteadying {
public:
    // The share of the previous steadied matte kept where the subject appears and where it leaves.
    MatteSteadying(float keptWhereAppearing, float keptWhereLeaving);

    // Adds the next matte (floats in 0..1, the same size each time; the first is taken as it is)
    // and returns the steadied one, valid until the next call.
    const cv::Mat& add(const cv::Mat& matte);

private:
    float keptWhereAppearing_;
    float keptWhereLeaving_;
    cv::Mat steady_;
};

}  // namespace runner
