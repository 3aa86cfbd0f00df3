/*
 * Scales the four channels of each texel by the matte's value at that position.
 */
#include "runner/matte/AlphaMultiply.h"

#include <algorithm>
#include <cstdint>

namespace runner {

void multiplyAlpha(cv::Mat& picture, const cv::Mat& matte) {
    for (int y = 0; y < picture.rows; ++y) {
        const float* keep = matte.ptr<float>(y);
        cv::Vec4b* texel = picture.ptr<cv::Vec4b>(y);
        for (int x = 0; x < picture.cols; ++x) {
            // Clamping keeps the product within 0..255 for the cast below: 201 at 0.25 gives
            // 50.75, stored as 50.
            const float share = std::clamp(keep[x], 0.0f, 1.0f);
            for (int c = 0; c < 4; ++c)
                texel[x][c] = static_cast<std::uint8_t>(texel[x][c] * share + 0.5f);
        }
    }
}

}  // namespace runner
