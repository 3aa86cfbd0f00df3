#include "runner/render/BackgroundMatte.h"

#include <algorithm>
#include <opencv2/imgproc.hpp>
#include <opencv2/video/background_segm.hpp>

namespace runner {

namespace {

// The difference is found on a picture at most this wide: enough for a subject's outline, and
// the subtractor's cost grows with every pixel.
constexpr int kWorkWidth = 320;
// How much of the previous frame's matte each new one keeps; higher is steadier but lags.
constexpr double kSteadiness = 0.6;

cv::Mat ellipse(int diameter) {
    return cv::getStructuringElement(cv::MORPH_ELLIPSE, {diameter, diameter});
}

}  // namespace

struct BackgroundMatte::Model {
    cv::Ptr<cv::BackgroundSubtractorMOG2> subtractor =
        cv::createBackgroundSubtractorMOG2(500, 16.0, false);
    cv::Size work;
    // The steadied matte at the work size, 0..1.
    cv::Mat steady;
};

BackgroundMatte::BackgroundMatte(std::unique_ptr<FrameSource> source, std::uint32_t width,
                                 std::uint32_t height)
    : source_(std::move(source)),
      width_(width),
      height_(height),
      model_(std::make_unique<Model>()) {
    const int workWidth = std::min(static_cast<int>(width), kWorkWidth);
    const int workHeight =
        std::max(1, static_cast<int>(std::lround(static_cast<double>(height) * workWidth / width)));
    model_->work = {workWidth, workHeight};
}

BackgroundMatte::~BackgroundMatte() = default;

std::optional<SourceFrame> BackgroundMatte::next() {
    auto frame = source_->next();
    if (!frame) {
        error_ = source_->error();
        warning_ = source_->warning();
        return frame;
    }
    Model& model = *model_;
    cv::Mat picture(static_cast<int>(height_), static_cast<int>(width_), CV_8UC4,
                    frame->pixels.data());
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
    if (model.steady.empty())
        model.steady = matte;
    else
        cv::addWeighted(model.steady, kSteadiness, matte, 1.0 - kSteadiness, 0.0, model.steady);
    cv::Mat feathered;
    cv::GaussianBlur(model.steady, feathered, {0, 0}, speck * 0.7);
    cv::Mat alpha;
    cv::resize(feathered, alpha, picture.size(), 0.0, 0.0, cv::INTER_LINEAR);

    // The pictures are premultiplied, so colour and alpha are scaled alike.
    for (int y = 0; y < picture.rows; ++y) {
        const float* keep = alpha.ptr<float>(y);
        cv::Vec4b* texel = picture.ptr<cv::Vec4b>(y);
        for (int x = 0; x < picture.cols; ++x) {
            const float share = std::clamp(keep[x], 0.0f, 1.0f);
            for (int c = 0; c < 4; ++c)
                texel[x][c] = static_cast<std::uint8_t>(texel[x][c] * share + 0.5f);
        }
    }
    return frame;
}

}  // namespace runner
