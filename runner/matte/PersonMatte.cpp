#include "runner/matte/PersonMatte.h"

#include <opencv2/imgproc.hpp>

#include "runner/matte/AlphaMultiply.h"

namespace runner {

namespace {

// The model's mask is steady already on a still subject; this keeps single frames where it
// misses a hand or a sleeve from flickering. It fades faster than the background matte's, whose
// raw mask flickers far more: a person moving 10 px a frame would otherwise drag a half-clear
// ghost of their outline (and of the scene behind it) several frames long.
constexpr float kKeptWhereAppearing = 0.2f;
constexpr float kKeptWhereLeaving = 0.5f;
// The model's probabilities taken as clear and as fully kept.
constexpr double kClearBelow = 0.2;
constexpr double kFullFrom = 0.8;

}  // namespace

PersonMatte::PersonMatte() : steadying_(kKeptWhereAppearing, kKeptWhereLeaving) {}

void PersonMatte::apply(std::uint8_t* pixels, int width, int height) {
    cv::Mat picture(height, width, CV_8UC4, pixels);
    // Stretched to the model's size, as the model was trained.
    cv::resize(picture, small_, segmenter_.size(), 0.0, 0.0, cv::INTER_AREA);

    // The model reads planes of R, G and B in 0..1 with the top row first.
    const int plane = small_.rows * small_.cols;
    float* input = segmenter_.input().ptr<float>();
    for (int y = 0; y < small_.rows; ++y) {
        const cv::Vec4b* texel = small_.ptr<cv::Vec4b>(small_.rows - 1 - y);
        float* row = input + y * small_.cols;
        for (int x = 0; x < small_.cols; ++x)
            for (int c = 0; c < 3; ++c) row[c * plane + x] = texel[x][c] * (1.0f / 255.0f);
    }
    cv::flip(segmenter_.run(), mask_, 0);
    // The model's probability rises over 2-3 of its pixels at an outline, which the stretch to a
    // 640-pixel-wide picture makes about 7 px; spreading its middle, 0.2 to 0.8, over 0 to 1 gives
    // a 3-6 px edge there and clears the faint guesses on the scene.
    mask_.convertTo(mask_, -1, 1.0 / (kFullFrom - kClearBelow),
                    -kClearBelow / (kFullFrom - kClearBelow));
    cv::max(mask_, 0.0, mask_);
    cv::min(mask_, 1.0, mask_);
    cv::resize(steadying_.add(mask_), alpha_, picture.size(), 0.0, 0.0, cv::INTER_LINEAR);
    multiplyAlpha(picture, alpha_);
}

}  // namespace runner
