// The built-in demo input: a keyed, premultiplied figure that walks across a transparent frame.
#include <gtest/gtest.h>

#include "runner/host/DemoScene.h"

namespace hosttest {
namespace {

// Summed alpha and horizontal centre of a picture, enough to judge the figure's size and position
// without comparing pixels.
struct Coverage {
    double total = 0.0;
    double centreX = 0.0;  // coverage-weighted mean column
};

// Reads the alpha byte of each RGBA texel. The column is the texel index modulo the width, so
// width must be nonzero and match the picture.
Coverage coverageOf(const std::vector<std::uint8_t>& picture, std::uint32_t width) {
    Coverage c;
    double weighted = 0.0;
    for (std::size_t i = 0; i < picture.size(); i += 4) {
        c.total += picture[i + 3];
        weighted += picture[i + 3] * static_cast<double>((i / 4) % width);
    }
    // A fully transparent picture has no centre; 0 avoids the division by zero.
    c.centreX = c.total > 0.0 ? weighted / c.total : 0.0;
    return c;
}

TEST(DemoSceneTest, PremultipliedFigureOnTransparency) {
    const auto picture = runner::DemoScene::render(30, 160, 90);
    ASSERT_EQ(picture.size(), 160u * 90u * 4u);
    bool partial = false;
    for (std::size_t i = 0; i < picture.size(); i += 4) {
        // In premultiplied colour no channel can exceed its alpha.
        for (int c = 0; c < 3; ++c) ASSERT_LE(picture[i + c], picture[i + 3]) << "texel " << i / 4;
        partial = partial || (picture[i + 3] > 0 && picture[i + 3] < 255);
    }
    EXPECT_TRUE(partial) << "the key edge is soft";
    // Rows are stored bottom first, so the top-right texel is column 159 of row 89.
    const std::size_t topRight = (89u * 160u + 159u) * 4u;
    EXPECT_EQ(picture[3], 0) << "bottom-left corner is transparent";
    EXPECT_EQ(picture[topRight + 3], 0) << "top-right corner is transparent";
    const Coverage coverage = coverageOf(picture, 160);
    EXPECT_GT(coverage.total, 255.0 * 160 * 90 * 0.02) << "the figure is not a speck";
    EXPECT_LT(coverage.total, 255.0 * 160 * 90 * 0.3) << "the figure does not fill the frame";
}

TEST(DemoSceneTest, SameFrameSamePictureAndTheFigureWalksRight) {
    EXPECT_EQ(runner::DemoScene::render(17, 96, 54), runner::DemoScene::render(17, 96, 54));
    const double early = coverageOf(runner::DemoScene::render(30, 96, 54), 96).centreX;
    const double late = coverageOf(runner::DemoScene::render(60, 96, 54), 96).centreX;
    // Thirty frames must move the centre by more than 20 of the 96 columns.
    EXPECT_GT(late, early + 20.0);
}

}  // namespace
}  // namespace hosttest
