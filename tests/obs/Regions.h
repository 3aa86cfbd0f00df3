// Parts of OBS's output frames and what the tests check on them. Pictures are premultiplied RGBA8,
// rows from the bottom; regions are placed as in an OBS scene, from the top-left corner of the
// canvas. OBS's BGRA output leaves alpha at 0, so pictures are compared by their colour channels:
// as they show over black.
#pragma once

#include <cstdint>
#include <vector>

namespace obstest {

using Picture = std::vector<std::uint8_t>;

struct Region {
    unsigned x = 0;
    unsigned y = 0;
    unsigned width = 0;
    unsigned height = 0;
};

// The region of an output frame of the test canvas.
Picture crop(const Picture& frame, const Region& region);
// Pixels with any colour.
int coveredPixels(const Picture& picture);
// The largest difference of any colour channel of any pixel.
int largestDifference(const Picture& a, const Picture& b);

}  // namespace obstest
