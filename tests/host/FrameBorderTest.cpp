// A subject that leaves the picture across its border: nothing from outside the picture (the host
// texture's outside colour) may reach the output, whatever the inertia shifts and the fields read
// at the border.
#include <algorithm>

#include "PluginHost.h"

namespace hosttest {
namespace {

using FrameBorderTest = PluginTest;

constexpr std::uint32_t kWidth = 320;
constexpr std::uint32_t kHeight = 180;
// Green with little red and blue: any of the outside colour mixed in shows as red and blue.
constexpr Rgba kShape = {30, 220, 40, 255};

// Pixels with more red or blue than green by over 40, which no mix of the shape, its echo, black
// and white gives.
int tingedPixels(const Picture& picture) {
    int tinged = 0;
    for (std::size_t i = 0; i < picture.size(); i += 4) {
        const int g = picture[i + 1];
        if (picture[i] > g + 40 || picture[i + 2] > g + 40) ++tinged;
    }
    return tinged;
}

TEST_F(FrameBorderTest, SubjectLeavingAcrossTheBorderShowsNothingFromOutside) {
    // A square slides out across the right edge, then another out across the top, at the
    // default settings.
    runner::EffectSession* session = startSession({0, 0, kWidth, kHeight});
    ASSERT_NE(session, nullptr);
    int frame = 0;
    for (int step = 0; step < 24; ++step, ++frame) {
        const std::uint32_t x0 = 200 + 6 * static_cast<std::uint32_t>(step);
        const Picture picture = rectangleOnTransparency(kWidth, kHeight, x0, 60,
                                                        std::min(kWidth, x0 + 80), 140, kShape);
        EXPECT_EQ(tingedPixels(render(*session, picture, frame)), 0) << "frame " << frame;
    }
    for (int step = 0; step < 24; ++step, ++frame) {
        const std::uint32_t y0 = 70 + 6 * static_cast<std::uint32_t>(step);
        const Picture picture = rectangleOnTransparency(kWidth, kHeight, 100, y0, 180,
                                                        std::min(kHeight, y0 + 80), kShape);
        EXPECT_EQ(tingedPixels(render(*session, picture, frame)), 0) << "frame " << frame;
    }
}

}  // namespace
}  // namespace hosttest
