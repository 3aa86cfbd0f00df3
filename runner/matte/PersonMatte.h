// A soft matte of every person in the picture from the segmentation model, steadied over time,
// multiplied into each picture's alpha. The buffers it needs are made with the first picture and
// reused while the size stays the same.
#pragma once

#include <cstdint>
#include <opencv2/core.hpp>

#include "runner/matte/MatteSteadying.h"
#include "runner/matte/PersonSegmenter.h"

namespace runner {

class PersonMatte {
public:
    PersonMatte();

    // Mattes `pixels`: premultiplied RGBA8, width x height, rows from the bottom.
    void apply(std::uint8_t* pixels, int width, int height);

private:
    PersonSegmenter segmenter_;
    MatteSteadying steadying_;
    // The picture at the model's size, the model's mask turned to the picture's row order, and
    // the steadied mask at the picture's size.
    cv::Mat small_;
    cv::Mat mask_;
    cv::Mat alpha_;
};

}  // namespace runner
