// The person segmentation model run by OpenCV's DNN module: a picture at the model's size in, the
// probability of a person at each of its pixels out. The input and output buffers are made once
// and reused for every picture.
#pragma once

#include <opencv2/core.hpp>
#include <opencv2/dnn.hpp>
#include <vector>

namespace runner {

class PersonSegmenter {
public:
    // Reads the built-in model; throws cv::Exception when OpenCV cannot.
    PersonSegmenter();

    // The model's picture size.
    cv::Size size() const { return {kWidth, kHeight}; }
    // The next run's input, 1 x 3 x height x width: the R, G and B planes in 0..1, top row first.
    cv::Mat& input() { return input_; }
    // Runs the model on input(); the probability per pixel, height x width floats, top row first,
    // valid until the next run.
    cv::Mat run();

private:
    static constexpr int kWidth = 256;
    static constexpr int kHeight = 256;

    cv::dnn::Net net_;
    cv::Mat input_;
    std::vector<cv::Mat> output_;
};

}  // namespace runner
