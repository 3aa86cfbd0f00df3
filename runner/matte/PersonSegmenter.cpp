#include "runner/matte/PersonSegmenter.h"

#include "runner/matte/PersonModel.h"

namespace runner {

namespace {

cv::dnn::Net readModel() {
    const std::span<const unsigned char> model = personModel();
    cv::dnn::Net net =
        cv::dnn::readNetFromONNX(reinterpret_cast<const char*>(model.data()), model.size());
    net.setPreferableBackend(cv::dnn::DNN_BACKEND_OPENCV);
    net.setPreferableTarget(cv::dnn::DNN_TARGET_CPU);
    return net;
}

}  // namespace

PersonSegmenter::PersonSegmenter() : net_(readModel()) {
    const int shape[] = {1, 3, kHeight, kWidth};
    input_.create(4, shape, CV_32F);
}

cv::Mat PersonSegmenter::run() {
    net_.setInput(input_, "input");
    // Into the same output buffers each time: allocating them anew costs more than the copy.
    net_.forward(output_, "mask");
    return cv::Mat(kHeight, kWidth, CV_32F, output_.front().ptr<float>());
}

}  // namespace runner
