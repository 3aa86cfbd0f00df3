// The filters that bring a picture to an output of another shape.
#include <gtest/gtest.h>

#include "runner/render/PictureFit.h"

namespace {

TEST(PictureFitTest, EachFitGivesExactlyTheOutputSize) {
    using runner::Fit;
    struct Case {
        Fit fit;
        std::uint32_t width, height, outWidth, outHeight;
        std::string filters;
    };
    const std::vector<Case> cases = {
        {Fit::Pad, 64, 36, 64, 36, ""},
        {Fit::Pad, 128, 72, 64, 36, "scale=64:36:flags=bicubic"},
        // Bars above and below a wide picture, beside a tall one, split evenly.
        {Fit::Pad, 64, 32, 32, 32,
         "scale=32:16:flags=bicubic,format=rgba,pad=32:32:0:8:color=black@0"},
        {Fit::Pad, 18, 32, 64, 64,
         "scale=36:64:flags=bicubic,format=rgba,pad=64:64:14:0:color=black@0"},
        // A picture already as high as the output keeps its pixels.
        {Fit::Pad, 36, 64, 64, 64, "format=rgba,pad=64:64:14:0:color=black@0"},
        // A sliver never shrinks to nothing.
        {Fit::Pad, 3000, 1, 16, 16,
         "scale=16:1:flags=bicubic,format=rgba,pad=16:16:0:7:color=black@0"},
        {Fit::Stretch, 64, 32, 32, 32, "scale=32:32:flags=bicubic"},
        // Crop keeps the middle of the output's shape, then scales only that.
        {Fit::Crop, 64, 32, 32, 32, "crop=32:32:16:0,scale=32:32:flags=bicubic"},
        {Fit::Crop, 1, 3000, 1000, 1000, "crop=1:1:0:1499,scale=1000:1000:flags=bicubic"},
        {Fit::Crop, 128, 72, 64, 36, "scale=64:36:flags=bicubic"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(runner::fitFilters(c.fit, c.width, c.height, c.outWidth, c.outHeight), c.filters)
            << static_cast<int>(c.fit) << " " << c.width << "x" << c.height << " to " << c.outWidth
            << "x" << c.outHeight;
}

}  // namespace
