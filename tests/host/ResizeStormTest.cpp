// An output resized again and again, as hosts do with every output change: random sizes from 1x1
// up to the largest side, with strips one pixel wide or high and outputs taller than 34:1 among
// them, a few frames each, of a partly transparent input. Every frame succeeds without a GL error
// and gives a valid premultiplied picture with partial alpha, every target of the plugin is
// allocated within the driver's limit and no larger than the output, its input or the analysis
// field's budget allow, and once the instance goes no GL name of it is left.
// PULSETRAIL_RESIZE_CHANGES and PULSETRAIL_RESIZE_MAX_SIDE set the number of changes and the
// largest side (32 and 512 unless set; the full run uses 1000 and 4096).
#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <random>
#include <set>
#include <string>

#include "LiveGLNames.h"
#include "LongRunCount.h"
#include "PluginHost.h"

namespace hosttest {
namespace {

using ResizeStormTest = PluginTest;

constexpr int kFramesPerSize = 3;
// The analysis fields are at most this wide; some carry one more texel of margin on every side.
constexpr double kFieldWidth = 480.0;
// The analysis field's texel budget, that of a 480 x 853 field, which a tall field whose width is
// rounded up to the nearest whole column (it is at least 25 wide under the budget) crosses by up
// to 4 %.
constexpr double kFieldTexels = 1.05 * 480.0 * 853.0;

// A side from 1 to `largest`, small sides as likely as large ones (log-uniform).
FFUInt32 randomSide(std::mt19937& random, FFUInt32 largest) {
    const double unit = static_cast<double>(random()) / 4294967296.0;
    const double side = std::round(std::exp(unit * std::log(static_cast<double>(largest))));
    return std::clamp(static_cast<FFUInt32>(side), 1u, largest);
}

// The size of change `change`: the four corners of the range first, then 1 x N, N x 1, taller
// than 34:1 and any size in turn.
FFGLViewportStruct stormSize(int change, std::mt19937& random, FFUInt32 largest) {
    const FFGLViewportStruct corners[] = {
        {0, 0, 1, 1}, {0, 0, largest, largest}, {0, 0, 1, largest}, {0, 0, largest, 1}};
    if (change < static_cast<int>(std::size(corners))) return corners[change];
    switch (change % 4) {
        case 0:
            return {0, 0, 1, randomSide(random, largest)};
        case 1:
            return {0, 0, randomSide(random, largest), 1};
        case 2: {
            const FFUInt32 width = randomSide(random, std::max(1u, largest / 35));
            const FFUInt32 lowest = std::min(largest, 35 * width);
            return {0, 0, width, lowest + static_cast<FFUInt32>(random() % (largest - lowest + 1))};
        }
        default:
            return {0, 0, randomSide(random, largest), randomSide(random, largest)};
    }
}

// Every texture made since `before` was taken other than the host's input (the host framebuffer's
// texture is the output's size and passes): allocated, within the driver's limit and no larger
// than the output (each side at least 16), the input's hardware size or the analysis field's
// budget with its margin.
::testing::AssertionResult pluginTargetsFit(const std::set<GLuint>& before,
                                            const runner::EffectSession& session) {
    GLint maxSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
    const FFGLViewportStruct& viewport = session.viewport();
    const FFGLTextureStruct input = session.input().record();
    const double largest =
        std::max({static_cast<double>(std::max(viewport.width, 16u)) *
                      static_cast<double>(std::max(viewport.height, 16u)),
                  static_cast<double>(input.HardwareWidth) * input.HardwareHeight,
                  kFieldTexels + 2.0 * (kFieldWidth + maxSide) + 4.0});
    for (const LiveTexture& texture : liveTextures()) {
        if (before.count(texture.name) != 0 || texture.name == input.Handle) continue;
        const double texels = static_cast<double>(texture.width) * texture.height;
        if (texture.width < 1 || texture.height < 1 || texture.width > maxSide ||
            texture.height > maxSide || texels > largest)
            return ::testing::AssertionFailure()
                   << "texture " << texture.name << " is " << texture.width << " x "
                   << texture.height << " for a " << viewport.width << " x " << viewport.height
                   << " output";
    }
    return ::testing::AssertionSuccess();
}

TEST_F(ResizeStormTest, EverySizeRendersWithinItsTargetRules) {
    const int changes = longRunCount("PULSETRAIL_RESIZE_CHANGES", 32);
    const FFUInt32 largest =
        static_cast<FFUInt32>(std::clamp(longRunCount("PULSETRAIL_RESIZE_MAX_SIDE", 512), 1, 4096));
    const LiveGLNames namesBefore = LiveGLNames::count();
    std::set<GLuint> texturesBefore;
    for (const LiveTexture& texture : liveTextures()) texturesBefore.insert(texture.name);
    std::mt19937 random(4096);
    runner::EffectSession* session = startSession({0, 0, 64, 36});
    ASSERT_NE(session, nullptr);
    setParameter(session->instance(), "Motion_Mode", 1.0f);
    setParameter(session->instance(), "Debris", 1.0f);
    while (glGetError() != GL_NO_ERROR) {
    }
    int tall = 0, strips = 0;
    for (int change = 0; change < changes; ++change) {
        const FFGLViewportStruct viewport = stormSize(change, random, largest);
        const std::string what = std::to_string(viewport.width) + " x " +
                                 std::to_string(viewport.height) + ", change " +
                                 std::to_string(change);
        tall += viewport.height > 34 * viewport.width;
        strips += viewport.width == 1 || viewport.height == 1;
        ASSERT_TRUE(session->resize(viewport)) << what << ": " << session->error();
        const Picture input = translucentGradient(viewport.width, viewport.height);
        for (int frame = 0; frame < kFramesPerSize; ++frame) {
            ASSERT_EQ(
                session->renderFrame(input, viewport.width, viewport.height,
                                     runner::FrameTime::at(change * 10 + frame, 30.0, 120.0f)),
                ffgl::kSuccess)
                << what;
            ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << what;
        }
        const Picture output = session->readOutput();
        ASSERT_TRUE(partlyTransparent(output)) << what;
        ASSERT_TRUE(premultiplied(output)) << what;
        ASSERT_TRUE(pluginTargetsFit(texturesBefore, *session)) << what;
    }
    ASSERT_EQ(session->stop(), ffgl::kSuccess);
    EXPECT_EQ(LiveGLNames::count(), namesBefore);
    RecordProperty("changes", changes);
    std::cout << changes << " sizes up to " << largest << " (" << strips << " strips, " << tall
              << " taller than 34:1), " << kFramesPerSize << " frames each\n";
}

}  // namespace
}  // namespace hosttest
