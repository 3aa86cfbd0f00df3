// What reaches the host's framebuffer: the live picture, read only inside its part of a larger
// input texture, and the echo left behind once the picture is gone.
#include <cmath>

#include "PluginHost.h"
#include "runner/host/HostTexture.h"

namespace hosttest {
namespace {

using RenderedFrameTest = PluginTest;

TEST_F(RenderedFrameTest, OpaqueInputComesThroughAndNothingOutsideThePictureIsRead) {
    // 50 x 30 in a 64 x 64 texture whose outside is kOutsideColour; flashes off, otherwise the
    // defaults: the live picture covers the echo on every frame, the capture on frame 4 included.
    runner::EffectSession* session = startSession({0, 0, 50, 30});
    ASSERT_NE(session, nullptr);
    setParameter(session->instance(), "Hits", 0.0f);
    const Picture picture = opaqueGradient(50, 30);
    for (int frame = 0; frame < 5; ++frame) {
        SCOPED_TRACE(frame);
        const Picture output = render(*session, picture, frame);
        EXPECT_TRUE(picturesNear(picture, output, 50, 2));
        EXPECT_TRUE(colourAbsent(output, 50, runner::HostTexture::kOutsideColour, 24));
    }
    const FFGLTextureStruct input = session->input().record();
    EXPECT_GT(input.HardwareWidth, input.Width);
    EXPECT_GT(input.HardwareHeight, input.Height);
}

TEST_F(RenderedFrameTest, EchoShowsWhereTheInputHasTurnedTransparent) {
    // A square is captured on frame 4 (Interval 4); on frame 5 the input is empty and the echo,
    // faded by Decay^0.15 and drawn at 90 % coverage, is all that shows. Full Frame scope keeps
    // the input's alpha unsmoothed, so the live picture really is gone.
    runner::EffectSession* session = startSession({0, 0, 64, 48});
    ASSERT_NE(session, nullptr);
    setParameter(session->instance(), "Hits", 0.0f);
    setParameter(session->instance(), "Scope", 0.0f);
    const Rgba colour = {200, 120, 40, 255};
    const Picture square = rectangleOnTransparency(64, 48, 16, 12, 48, 36, colour);
    for (int frame = 0; frame < 4; ++frame) render(*session, square, frame);
    const Picture output = render(*session, Picture(64 * 48 * 4, 0), 4);

    const double fade = 0.9 * std::pow(0.88, 0.15);
    const Rgba centre = pixelAt(output, 64, 32, 24);
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(centre[c], colour[c] * fade, 3.0) << "channel " << c;
    EXPECT_EQ(pixelAt(output, 64, 3, 3), (Rgba{0, 0, 0, 0}));  // never covered by the square
}

TEST_F(RenderedFrameTest, HitsZeroLightsNoCellInTheFirstQuarterBar) {
    // Bar phase 0: the cell at the picture's origin hashes to exactly 0 in the first quarter
    // bar, which must not count as "at most Hits x 0.08" when Hits is 0.
    runner::EffectSession* session = startSession({0, 0, 40, 40});
    ASSERT_NE(session, nullptr);
    setParameter(session->instance(), "Hits", 0.0f);
    const Picture picture = opaqueGradient(40, 40);
    ASSERT_EQ(session->renderFrame(picture, 40, 40, runner::FrameTime::at(0, 30.0, 120.0f)),
              ffgl::kSuccess);
    EXPECT_TRUE(picturesNear(picture, session->readOutput(), 40, 2));
}

}  // namespace
}  // namespace hosttest
