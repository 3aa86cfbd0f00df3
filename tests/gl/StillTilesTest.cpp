// The main pass drawn in runs: where the generic inertia cannot move a tile's pixels, the tile is
// drawn with the main program lacking the inertia; the picture must not change for it.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "sdk/PluginDispatcher.h"
#include "tests/gl/ProbeTest.h"

namespace gltest {
namespace {

using StillTilesTest = ProbeTest;

// Four tiles across, three down (the last row cut to 16 pixels), away from the framebuffer's
// corner as in a host's composition.
constexpr FFGLViewportStruct kView{8, 4, 256, 144};
constexpr int kFrames = 36;

// An opaque grey square of 40 pixels over transparency, its lower left corner at (x, 50), inside
// a still opaque frame 10 pixels wide along the picture's edges, where a run drawn in the wrong
// place would leave a hole.
std::vector<Pixel> squareAt(int x) {
    std::vector<Pixel> picture = uniformPicture(256, 144, {0.2f, 0.3f, 0.4f, 1.0f});
    for (int row = 10; row < 134; ++row)
        for (int column = 10; column < 246; ++column)
            picture[static_cast<size_t>(row * 256 + column)] = {0.0f, 0.0f, 0.0f, 0.0f};
    for (int row = 50; row < 90; ++row)
        for (int column = x; column < x + 40; ++column)
            picture[static_cast<size_t>(row * 256 + column)] = {0.6f, 0.5f, 0.4f, 1.0f};
    return picture;
}

// The square runs right for half the frames, then stops dead: the body's velocity and then its
// stop drive the spring displacement near the square, while the far side stays at rest.
int squareX(int frame) {
    return 8 + 6 * std::min(frame, kFrames / 2);
}

void setTime(ProbeEffect* effect, double seconds) {
    EXPECT_EQ(ffglex::Dispatch(ffgl::kSetTime, ffPointer(&seconds), effect).UIntValue,
              ffgl::kSuccess);
}

float largestDifference(const std::vector<Pixel>& a, const std::vector<Pixel>& b) {
    float largest = 0.0f;
    for (size_t i = 0; i < a.size(); ++i)
        for (int c = 0; c < 4; ++c) largest = std::max(largest, std::abs(a[i][c] - b[i][c]));
    return largest;
}

struct InertiaCase {
    const char* name;
    float inertia;
    bool expectMoving;  // some frame has a moving run
};

class StillTilesByInertia : public StillTilesTest,
                            public ::testing::WithParamInterface<InertiaCase> {};

TEST_P(StillTilesByInertia, SplitFramesEqualWholeFrames) {
    const InertiaCase& param = GetParam();
    probeBehaviour.stillTiles = false;
    ProbeEffect* whole = instantiate(kView);
    probeBehaviour.stillTiles = true;
    ProbeEffect* split = instantiate(kView);
    ASSERT_NE(whole, nullptr);
    ASSERT_NE(split, nullptr);
    for (ProbeEffect* effect : {whole, split}) setParameter(effect, "Inertia", param.inertia);

    Target input(256, 144);
    Target wholeOutput(272, 152);
    Target splitOutput(272, 152);
    bool sawMoving = false;
    bool sawStill = false;
    for (int frame = 0; frame < kFrames; ++frame) {
        input.upload(squareAt(squareX(frame)));
        for (ProbeEffect* effect : {whole, split}) setTime(effect, frame / 30.0);
        ASSERT_EQ(process(whole, input, wholeOutput, kView), ffgl::kSuccess);
        ASSERT_EQ(process(split, input, splitOutput, kView), ffgl::kSuccess);
        EXPECT_TRUE(whole->GetPipeline().GetMainRuns().empty());
        const std::vector<pipeline::TileRun>& runs = split->GetPipeline().GetMainRuns();
        ASSERT_FALSE(runs.empty()) << "frame " << frame;
        for (const pipeline::TileRun& run : runs) (run.moving ? sawMoving : sawStill) = true;
        // The two programs differ only in code that gives nothing on still tiles; what is left
        // is the compiler's rounding.
        EXPECT_LE(largestDifference(wholeOutput.read(), splitOutput.read()), 1e-5f)
            << "frame " << frame;
    }
    EXPECT_TRUE(sawStill);
    EXPECT_EQ(sawMoving, param.expectMoving);
}

INSTANTIATE_TEST_SUITE_P(Inertia, StillTilesByInertia,
                         ::testing::Values(InertiaCase{"strong", 2.0f, true},
                                           InertiaCase{"off", 0.0f, false}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace gltest
