// The input stabiliser program on a small float target against a CPU computation of its formula,
// and the stabiliser's targets beyond a picture smaller than the host's texture.
#include <algorithm>
#include <cmath>

#include "pipeline/FrameworkPrograms.h"
#include "pipeline/InputStabiliser.h"
#include "tests/gl/CpuImage.h"
#include "tests/gl/FieldProgram.h"
#include "tests/gl/GLTestFixture.h"
#include "tests/gl/ShaderMath.h"

namespace gltest {
namespace {

constexpr int kSize = 4;

Pixel premultiplied(float r, float g, float b, float a) {
    return {r * a, g * a, b * a, a};
}

struct Frames {
    CpuImage current{kSize, kSize};
    CpuImage previous{kSize, kSize};
};

// Row 0 holds the cases that matter (alpha drops, tiny alphas, large and small changes); the
// other rows hold noise.
Frames stabiliserFrames() {
    Frames frames;
    const std::pair<Pixel, Pixel> chosen[kSize] = {
        {premultiplied(0.9f, 0.1f, 0.1f, 0.01f), premultiplied(0.2f, 0.6f, 0.4f, 1.0f)},
        {premultiplied(0.3f, 0.5f, 0.7f, 0.6f), premultiplied(0.1f, 0.1f, 0.1f, 0.5f)},
        {premultiplied(0.8f, 0.8f, 0.2f, 0.01f), premultiplied(0.4f, 0.4f, 0.4f, 0.0005f)},
        {premultiplied(0.5f, 0.25f, 0.0f, 0.75f), premultiplied(0.0f, 0.5f, 0.5f, 0.5f)},
    };
    for (int x = 0; x < kSize; ++x) {
        frames.current.at(x, 0) = chosen[x].first;
        frames.previous.at(x, 0) = chosen[x].second;
    }
    for (int y = 1; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            frames.current.at(x, y) =
                premultiplied(noise(x, y, 1), noise(x, y, 2), noise(x, y, 3), noise(x, y, 4));
            frames.previous.at(x, y) =
                premultiplied(noise(x, y, 5), noise(x, y, 6), noise(x, y, 7), noise(x, y, 8));
        }
    }
    return frames;
}

Pixel stabilised(const Pixel& c, const Pixel& p, double amin, bool warm) {
    const double k = std::clamp(amin + smoothstep(0.1, 0.45, std::abs(c[3] - p[3])), 0.0, 1.0);
    const double alpha = warm ? p[3] + (c[3] - p[3]) * k : c[3];
    Pixel result{0, 0, 0, float(alpha)};
    for (int i = 0; i < 3; ++i) {
        double straight = 0.0;
        if (c[3] > 0.02f)
            straight = c[i] / c[3];
        else if (p[3] > 1e-3f)
            straight = p[i] / p[3];
        result[i] = float(std::clamp(straight, 0.0, 1.0) * alpha);
    }
    return result;
}

class InputStabiliserTest : public GLTest {};

TEST_F(InputStabiliserTest, SmoothsAlphaAndHoldsTheColourOfAVanishingPixel) {
    const Frames frames = stabiliserFrames();
    Target input(kSize, kSize), previous(kSize, kSize), out(kSize, kSize);
    input.upload(frames.current.texels());
    previous.upload(frames.previous.texels());
    // The resampling text filters the input; on a target of the input's size it reads the same.
    for (const bool resampled : {false, true}) {
        FieldProgram program(pipeline::FrameworkPrograms::StabiliserText(resampled, false));

        const struct {
            float amin, warm;
        } cases[] = {{0.28f, 1.0f}, {0.05f, 1.0f}, {1.0f, 1.0f}, {0.28f, 0.0f}};
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "amin " << c.amin << ", warm " << c.warm
                                            << (resampled ? ", resampling text" : ""));
            draw(program, out, [&] {
                bindTexture(program, "inputTexture", 0, input.texture());
                bindTexture(program, "prevTex", 1, previous.texture());
                setFloat(program, "amin", c.amin);
                setFloat(program, "warm", c.warm);
            });
            const std::vector<Pixel> result = out.read();
            expectImageNear(result,
                            CpuImage::generate(kSize, kSize,
                                               [&](int x, int y) {
                                                   return stabilised(frames.current.texel(x, y),
                                                                     frames.previous.texel(x, y),
                                                                     c.amin, c.warm > 0.5f);
                                               }),
                            1e-5f);
            // Alpha 1 -> 0.01 in one frame: the new alpha at once, the previous straight colour.
            EXPECT_PIXEL_NEAR(result[0], premultiplied(0.2f, 0.6f, 0.4f, 0.01f), 1e-6f);
        }
    }
}

TEST_F(InputStabiliserTest, FlagsExactlyThePixelsWhoseStoredResultChanged) {
    // The result goes to an 8-bit target, as in the pipeline; each flag must agree with a
    // comparison of what that target stored against the previous frame, at every threshold.
    constexpr int kSide = 16;
    const CpuImage current = CpuImage::generate(kSide, kSide, [](int x, int y) {
        return premultiplied(noise(x, y, 1), noise(x, y, 2), noise(x, y, 3), noise(x, y, 4));
    });
    // The previous frame sits close to the current one, so that many changes fall near the
    // thresholds, where the stored levels decide.
    const CpuImage previous = CpuImage::generate(kSide, kSide, [&](int x, int y) {
        Pixel p = current.texel(x, y);
        const float shift = 0.12f * (noise(x, y, 5) - 0.5f);
        for (int i = 0; i < 3; ++i) p[i] = std::clamp(p[i] + shift, 0.0f, 1.0f);
        p[3] = std::clamp(p[3] + 0.1f * (noise(x, y, 6) - 0.5f), 0.0f, 1.0f);
        return p;
    });
    Target input(kSide, kSide), prevTarget(kSide, kSide, GL_RGBA8);
    Target stored(kSide, kSide, GL_RGBA8), flags(kSide, kSide);
    input.upload(current.texels());
    prevTarget.upload(previous.texels());
    const CpuImage prevStored(kSide, kSide, prevTarget.read());
    for (const bool resampled : {false, true}) {
        FieldProgram program(pipeline::FrameworkPrograms::StabiliserText(resampled, true));
        for (const float thr : {0.0075f, 0.012f, 0.02f, 0.03f, 0.05f}) {
            SCOPED_TRACE(testing::Message() << "thr " << thr << (resampled ? ", resampling" : ""));
            drawPair(program, stored, flags, [&] {
                bindTexture(program, "inputTexture", 0, input.texture());
                bindTexture(program, "prevTex", 1, prevTarget.texture());
                setFloat(program, "amin", 0.28f);
                setFloat(program, "warm", 1.0f);
                setFloat(program, "thr", thr);
            });
            const CpuImage result(kSide, kSide, stored.read());
            const std::vector<Pixel> written = flags.read();
            int set = 0;
            for (int y = 0; y < kSide; ++y) {
                for (int x = 0; x < kSide; ++x) {
                    const Pixel c = result.texel(x, y), p = prevStored.texel(x, y);
                    const double change =
                        std::max(std::abs(luma(c) - luma(p)), 0.8 * std::abs(double(c[3]) - p[3]));
                    const float expected = change >= thr ? 1.0f : 0.0f;
                    set += expected > 0.5f ? 1 : 0;
                    // Closer than float rounding to the threshold, either answer is right.
                    if (std::abs(change - thr) < 1e-6) continue;
                    EXPECT_EQ(written[static_cast<size_t>(y * kSide + x)][0], expected)
                        << "at " << x << ", " << y << ", change " << change;
                }
            }
            // Both kinds of pixel occur at every threshold.
            EXPECT_GT(set, 0);
            EXPECT_LT(set, kSide * kSide);
        }
    }
}

// The host's texture is larger than the picture, and the stabiliser draws only the picture. When
// the picture shrinks within the same texture, what its two targets held beyond the new picture
// came from different frames: unless it is cleared, the motion history sees it move for ever.
class StabiliserMarginTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        ASSERT_TRUE(quad_.Initialise());
        ASSERT_TRUE(programs_.Compile({false, false, false}, {}, {}));
    }
    void TearDown() override {
        stabiliser_.Release();
        programs_.Free();
        quad_.Release();
        GLTest::TearDown();
    }

    // One frame of a uniform opaque grey `level` in the lower-left `picture` of the texture.
    GLuint Run(float level, pipeline::Size picture) {
        input_.upload(std::vector<Pixel>(kTexture * kTexture, Pixel{level, level, level, 1.0f}));
        const pipeline::StabiliserInputs in{.hostInput = input_.texture(),
                                            .size = {kTexture, kTexture},
                                            .resampled = false,
                                            .picture = picture,
                                            .amin = 0.28f,
                                            .revealRequested = true,
                                            .historyThreshold = 0.1f,
                                            .historyDecay = 0.9f};
        return stabiliser_.Run(programs_, in, quad_);
    }

    static std::vector<Pixel> ReadTexture(GLuint texture) {
        std::vector<Pixel> texels(kTexture * kTexture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_FLOAT, texels.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        return texels;
    }

    static constexpr int kTexture = 8;
    Target input_{kTexture, kTexture};
    pipeline::FrameworkPrograms programs_;
    pipeline::InputStabiliser stabiliser_;
    ffglex::FFGLScreenQuad quad_;
};

TEST_F(StabiliserMarginTest, AShrunkPictureLeavesNothingMovingBeyondIt) {
    // White then black over the whole texture leave different frames in the two targets.
    Run(1.0f, {kTexture, kTexture});
    Run(0.0f, {kTexture, kTexture});
    const pipeline::Size picture{6, 5};
    GLuint stabilised = 0;
    for (int frame = 0; frame < 4; ++frame) stabilised = Run(0.5f, picture);

    const std::vector<Pixel> image = ReadTexture(stabilised);
    const std::vector<Pixel> history = ReadTexture(stabiliser_.HistoryTexture());
    for (int y = 0; y < kTexture; ++y) {
        for (int x = 0; x < kTexture; ++x) {
            SCOPED_TRACE(testing::Message() << "texel " << x << ", " << y);
            const bool inside = x < picture.width && y < picture.height;
            const float grey = inside ? 0.5f : 0.0f;
            EXPECT_PIXEL_NEAR(image[y * kTexture + x],
                              (Pixel{grey, grey, grey, inside ? 1.0f : 0.0f}), 1.0f / 255.0f);
            // A still picture: no history is raised anywhere once the stabiliser is warm.
            EXPECT_EQ(history[y * kTexture + x][1], 0.0f);
        }
    }
    expectNoGLError("stabiliser with a shrunk picture");
}

}  // namespace
}  // namespace gltest
