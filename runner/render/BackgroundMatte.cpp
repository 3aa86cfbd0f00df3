#include "runner/render/BackgroundMatte.h"

#include <algorithm>
#include <opencv2/imgproc.hpp>
#include <opencv2/video/background_segm.hpp>

#include "runner/matte/AlphaMultiply.h"
#include "runner/matte/MatteSteadying.h"

namespace runner {

namespace {

// The difference is found on a picture at most this wide: enough for a subject's outline, and
// the subtractor's cost grows with every pixel.
constexpr int kWorkWidth = 320;
// How much of the previous frame's matte each new one keeps where the subject appears and where
// it leaves: it comes in quickly, so that a moving subject is not cut, and goes slowly, so that
// pixels the subtractor drops for a frame or two do not flicker at its edges.
constexpr float kKeptWhereAppearing = 0.3f;
constexpr float kKeptWhereLeaving = 0.7f;

cv::Mat ellipse(int diameter) {
    return cv::getStructuringElement(cv::MORPH_ELLIPSE, {diameter, diameter});
}

// The share of the model's weight that counts as background. OpenCV's 0.9 lets a colour seen
// for a few frames early on join the background, which eats into a subject that moves across
// its own earlier place; at 0.7 the subject stays keyed until it has stood still much longer.
constexpr double kBackgroundShare = 0.7;

cv::Ptr<cv::BackgroundSubtractorMOG2> makeSubtractor() {
    auto subtractor = cv::createBackgroundSubtractorMOG2(500, 16.0, false);
    subtractor->setBackgroundRatio(kBackgroundShare);
    return subtractor;
}

}  // namespace

struct BackgroundMatte::Model {
    cv::Ptr<cv::BackgroundSubtractorMOG2> subtractor = makeSubtractor();
    cv::Size work;
    MatteSteadying steadying{kKeptWhereAppearing, kKeptWhereLeaving};
};

BackgroundMatte::BackgroundMatte(std::unique_ptr<FrameSource> source, std::uint32_t width,
                                 std::uint32_t height)
    : FrameStage(std::move(source)),
      width_(width),
      height_(height),
      model_(std::make_unique<Model>()) {
    const int workWidth = std::min(static_cast<int>(width), kWorkWidth);
    const int workHeight =
        std::max(1, static_cast<int>(std::lround(static_cast<double>(height) * workWidth / width)));
    model_->work = {workWidth, workHeight};
}

BackgroundMatte::~BackgroundMatte() = default;

bool BackgroundMatte::change(SourceFrame& frame) {
    Model& model = *model_;
    cv::Mat picture(static_cast<int>(height_), static_cast<int>(width_), CV_8UC4,
                    frame.pixels.data());
    cv::Mat small;
    cv::resize(picture, small, model.work, 0.0, 0.0, cv::INTER_AREA);
    cv::cvtColor(small, small, cv::COLOR_RGBA2RGB);
    cv::Mat foreground;
    model.subtractor->apply(small, foreground);

    // Specks go, holes in the subject close; both scale with the work picture.
    const int speck = std::max(3, model.work.width / 100) | 1;
    cv::morphologyEx(foreground, foreground, cv::MORPH_OPEN, ellipse(speck));
    cv::morphologyEx(foreground, foreground, cv::MORPH_CLOSE, ellipse(speck * 3));
    cv::Mat matte;
    foreground.convertTo(matte, CV_32F, 1.0 / 255.0);
    cv::Mat feathered;
    cv::GaussianBlur(model.steadying.add(matte), feathered, {0, 0}, speck * 0.7);
    cv::Mat alpha;
    cv::resize(feathered, alpha, picture.size(), 0.0, 0.0, cv::INTER_LINEAR);
    multiplyAlpha(picture, alpha);
    return true;
}

}  // namespace runner
