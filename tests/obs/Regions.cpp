/*
 * Cuts regions out of captured frames and reduces pictures to single numbers the tests can check,
 * ignoring alpha.
 */
#include "Regions.h"

#include <algorithm>
#include <cstdlib>

#include "ObsEnvironment.h"

namespace obstest {

Picture crop(const Picture& frame, const Region& region) {
    constexpr unsigned canvasWidth = ObsEnvironment::kWidth;
    constexpr unsigned canvasHeight = ObsEnvironment::kHeight;
    Picture part;
    part.reserve(std::size_t{region.width} * region.height * 4);
    for (unsigned row = 0; row < region.height; ++row) {
        // Regions count from the top but rows are stored from the bottom. For y=8 and height 48 on
        // the 128 high canvas, the copy starts at row 72 and ends at row 119.
        const unsigned frameRow = canvasHeight - region.y - region.height + row;
        const auto start = frame.begin() + (std::size_t{frameRow} * canvasWidth + region.x) * 4;
        part.insert(part.end(), start, start + std::size_t{region.width} * 4);
    }
    return part;
}

int coveredPixels(const Picture& picture) {
    int covered = 0;
    for (std::size_t i = 0; i < picture.size(); i += 4)
        covered += picture[i] > 0 || picture[i + 1] > 0 || picture[i + 2] > 0 ? 1 : 0;
    return covered;
}

int largestDifference(const Picture& a, const Picture& b) {
    // One more than any real difference, so pictures of unequal size fail every tolerance.
    if (a.size() != b.size()) return 256;
    int largest = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (i % 4 != 3) largest = std::max(largest, std::abs(a[i] - b[i]));
    return largest;
}

}  // namespace obstest
