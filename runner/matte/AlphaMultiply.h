// Multiplies a matte into a premultiplied picture's alpha.
#pragma once

#include <opencv2/core.hpp>

namespace runner {

// `picture` is premultiplied RGBA8 and `matte` floats of the same size, clamped to 0..1; colour
// and alpha are scaled alike, so the picture stays premultiplied.
void multiplyAlpha(cv::Mat& picture, const cv::Mat& matte);

}  // namespace runner
