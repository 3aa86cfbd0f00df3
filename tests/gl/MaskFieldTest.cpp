// The mask field programs (mask, separable blur, temporal smoothing) drawn on small float targets
// and compared with CPU computations of the same formulas.
#include <algorithm>
#include <cmath>

#include "glsl/blur_frag.h"
#include "glsl/mask_frag.h"
#include "glsl/mask_smooth_frag.h"
#include "tests/gl/CpuImage.h"
#include "tests/gl/FieldProgram.h"
#include "tests/gl/GLTestFixture.h"
#include "tests/gl/ShaderMath.h"

namespace gltest {
namespace {

// Luma of the colour with its alpha divided out. Pixels at or below 1e-4 alpha count as black,
// which avoids dividing by zero: {1, 1, 1, 0} gives 0, and grey 0.2 at alpha 0.5 gives 0.4.
double straightLuma(const Pixel& c) {
    if (c[3] <= 1e-4f) return 0.0;
    return luma(c) / c[3];
}

// CPU model of the mask program. Each field texel averages its input taps, with the mask in
// channel 0 and the luma in channel 3. Mode 1 keys on luma, mode 2 is fully covered, and any other
// mode takes alpha. The fixed factor 0.25 is an average only for exactly four taps.
CpuImage maskReference(const CpuImage& input, float maxU, float maxV, int width, int height,
                       int mode, float lumaKey) {
    return CpuImage::generate(width, height, [&](int x, int y) {
        double m = 0.0, l = 0.0;
        for (const Pixel& c : fieldTexelTaps(input, maxU, maxV, width, height, x, y)) {
            const double straight = straightLuma(c);
            // The alpha factor keeps transparent pixels out of the key. With key 0.02 the lower
            // edge is -0.02, so black already scores 0.15625 and an empty pixel would count as
            // subject without it.
            if (mode == 1)
                m += smoothstep(lumaKey - 0.04, lumaKey + 0.04, straight) * (c[3] >= 1e-4f ? 1 : 0);
            else if (mode == 2)
                m += 1.0;
            else
                m += c[3];
            // Straight luma is weighted by alpha again, so a half-covered pixel adds half its
            // brightness whatever the mode.
            l += straight * c[3];
        }
        return Pixel{float(m * 0.25), 0.0f, 0.0f, float(l * 0.25)};
    });
}

// One direction of the blur with clamped indices: the taps of a field-size target land on texel
// centres, so nearest texels are exact.
CpuImage blurReference(const CpuImage& src, int dx, int dy, bool horizontal) {
    // The horizontal pass reads channel 0 for both sums and writes the small blur to channel 1 and
    // the large one to channel 2. The vertical pass then reads each blur from its own channel.
    // Channels 0 and 3 pass through unchanged.
    return CpuImage::generate(src.width(), src.height(), [&](int x, int y) {
        double smallSum = 0, smallWeight = 0, largeSum = 0, largeWeight = 0;
        for (int i = -4; i <= 4; ++i) {
            // The exponent is i squared over 2 sigma squared, so 8 means a sigma of 2 texels.
            const double w = std::exp(-i * i / 8.0);
            const Pixel s = src.texel(x + dx * i, y + dy * i);
            smallSum += w * (horizontal ? s[0] : s[1]);
            smallWeight += w;
        }
        // Taps sit 3 texels apart, so 15 samples reach 21 texels each way. The divisor 32 is a
        // sigma of 4 steps, or 12 texels.
        for (int i = -7; i <= 7; ++i) {
            const double w = std::exp(-i * i / 32.0);
            const Pixel s = src.texel(x + dx * i * 3, y + dy * i * 3);
            largeSum += w * (horizontal ? s[0] : s[2]);
            largeWeight += w;
        }
        // Dividing by the summed weights keeps a flat field at its value, although the kernels are
        // cut off at their ends.
        const Pixel c = src.texel(x, y);
        return Pixel{c[0], float(smallSum / smallWeight), float(largeSum / largeWeight), c[3]};
    });
}

class MaskFieldTest : public GLTest {
protected:
    // Draws the mask program from `input` (a picture in its lower-left maxU x maxV part) into a
    // field of width x height.
    std::vector<Pixel> drawMask(const CpuImage& input, float maxU, float maxV, int width,
                                int height, int mode, float lumaKey) {
        Target source(input.width(), input.height());
        source.upload(input.texels());
        // The field's size also sets fieldTexel below; the two must agree, or the taps would be
        // spaced for another grid.
        Target field(width, height);
        FieldProgram program(glsl::mask_frag);
        draw(program, field, [&] {
            bindTexture(program, "inputTexture", 0, source.texture());
            setVec2(program, "maxUV", maxU, maxV);
            setVec2(program, "fieldTexel", 1.0f / static_cast<float>(width),
                    1.0f / static_cast<float>(height));
            setFloat(program, "maskMode", static_cast<float>(mode));
            setFloat(program, "lumaKey", lumaKey);
        });
        return field.read();
    }

    // The two blur passes of a frame: horizontal from a into b, vertical from b back into a.
    void blurBothWays(Target& a, Target& b) {
        // One program serves both passes and passIndex selects the direction. The order matters
        // because the vertical pass needs the channels the first one fills. Afterwards a holds the
        // finished blur and b still holds the horizontal step, which a caller can check on its
        // own.
        FieldProgram program(glsl::blur_frag);
        draw(program, b, [&] {
            bindTexture(program, "src", 0, a.texture());
            setFloat(program, "passIndex", 0.0f);
        });
        draw(program, a, [&] {
            bindTexture(program, "src", 0, b.texture());
            setFloat(program, "passIndex", 1.0f);
        });
    }
};

TEST_F(MaskFieldTest, MaskOfAUniformPictureInEveryMode) {
    const struct {
        const char* what;
        int mode;
        float lumaKey;
        Pixel input, expected;
    } cases[] = {
        {"dark grey against key 0.12", 1, 0.12f, {0.1f, 0.1f, 0.1f, 1.0f}, {0.15625f, 0, 0, 0.1f}},
        {"opaque black against key 0.02", 1, 0.02f, {0, 0, 0, 1}, {0.15625f, 0, 0, 0}},
        {"transparent black against key 0.02", 1, 0.02f, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {"transparent, any colour", 1, 0.12f, {1, 1, 1, 0}, {0, 0, 0, 0}},
        {"half alpha", 0, 0.12f, {0.2f, 0.2f, 0.2f, 0.5f}, {0.5f, 0, 0, 0.2f}},
        {"alpha 0 everywhere", 0, 0.12f, {0.5f, 0.5f, 0.5f, 0}, {0, 0, 0, 0}},
        {"full frame", 2, 0.12f, {0, 0, 0, 0}, {1, 0, 0, 0}},
        {"unknown mode reads alpha", 5, 0.12f, {0.3f, 0.3f, 0.3f, 0.75f}, {0.75f, 0, 0, 0.3f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Pixel> field =
            drawMask(CpuImage(8, 8, c.input), 1.0f, 1.0f, 4, 4, c.mode, c.lumaKey);
        for (const Pixel& texel : field) EXPECT_PIXEL_NEAR(texel, c.expected, 1e-5f);
    }
}

TEST_F(MaskFieldTest, MaskReadsOnlyThePicturePartOfTheInput) {
    // The picture fills the lower-left 16 x 16 of a 32 x 32 texture; the rest is opaque white that
    // must never reach the field.
    const CpuImage input = CpuImage::generate(32, 32, [](int x, int y) {
        // White would raise the mask and the luma wherever a tap crossed the picture's border, so
        // a leak shows up in the outermost field texels.
        if (x >= 16 || y >= 16) return Pixel{1, 1, 1, 1};
        const float alphas[] = {0.0f, 0.00005f, 0.05f, 0.3f, 1.0f, 1.0f};
        // The index stays inside the six entries only while noise is below 1. The 0.00005 entry
        // lies under the 1e-4 alpha limit, so it exercises the cutoff with a nonzero alpha.
        // Colours are multiplied by a to stay premultiplied.
        const float a = alphas[static_cast<int>(noise(x, y, 1) * 6)];
        return Pixel{noise(x, y, 2) * a, noise(x, y, 3) * a, noise(x, y, 4) * a, a};
    });
    const struct {
        int mode;
        float lumaKey;
    } cases[] = {{0, 0.12f}, {1, 0.12f}, {1, 0.45f}, {2, 0.12f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", key " << c.lumaKey);
        // The 8 x 8 field covers a 16 x 16 picture, so each field texel stands for 2 x 2 picture
        // texels.
        expectImageNear(drawMask(input, 0.5f, 0.5f, 8, 8, c.mode, c.lumaKey),
                        maskReference(input, 0.5f, 0.5f, 8, 8, c.mode, c.lumaKey), 1e-5f);
    }
}

TEST_F(MaskFieldTest, SeparableBlurMatchesGaussianSums) {
    constexpr int kWidth = 32, kHeight = 24;
    const struct {
        const char* what;
        CpuImage raw;
    } cases[] = {
        {"impulse", CpuImage::generate(kWidth, kHeight,
                                       [](int x, int y) {
                                           const float r = (x == 16 && y == 12) ? 1.0f : 0.0f;
                                           // Channels 1 and 2 start at 0.5 to show that the
                                           // horizontal pass overwrites them instead of blending
                                           // them in.
                                           return Pixel{r, 0.5f, 0.5f, 0.7f};
                                       })},
        {"near the edge", CpuImage::generate(kWidth, kHeight,
                                             [](int x, int y) {
                                                 // The line touches the bottom border and lies 2
                                                 // texels from the left one, well within the 21-texel
                                                 // reach, so clamped taps repeat lit texels and the
                                                 // edge rule affects the result.
                                                 const float r = (x == 2 && y <= 3) ? 1.0f : 0.0f;
                                                 return Pixel{r, 0, 0, noise(x, y, 5)};
                                             })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Target a(kWidth, kHeight), b(kWidth, kHeight);
        a.upload(c.raw.texels());
        blurBothWays(a, b);
        // The vertical reference starts from the CPU's horizontal result, not from b, so an error
        // in the first pass cannot hide in the second comparison.
        const CpuImage horizontal = blurReference(c.raw, 1, 0, true);
        expectImageNear(b.read(), horizontal, 1e-5f);
        expectImageNear(a.read(), blurReference(horizontal, 0, 1, false), 1e-5f);
    }
}

TEST_F(MaskFieldTest, BlurOfAConstantFieldStaysConstant) {
    Target a(16, 12), b(16, 12);
    // Channels 1 and 2 start empty, so they can reach 1 only if both passes normalise their
    // weights and the first one reads channel 0.
    a.upload(CpuImage(16, 12, Pixel{1, 0, 0, 1}).texels());
    blurBothWays(a, b);
    for (const Pixel& texel : a.read()) EXPECT_PIXEL_NEAR(texel, (Pixel{1, 1, 1, 1}), 1e-5f);
}

TEST_F(MaskFieldTest, SmoothingAtTheFullFieldSizeReadsEveryTexelWhole) {
    // At the field's real size the interpolated coordinate can land just beside a texel centre;
    // a filtered read there blends in a share of the neighbour. A fully following smoothing must
    // give back the new field exactly.
    constexpr int kWidth = 480, kHeight = 270;
    // The checkerboard in channel 0 differs by 1 between direct neighbours, so blending in even a
    // small share of one shows up as an error of that size. Channel 2 changes only along x, which
    // isolates a horizontal offset.
    const CpuImage current = CpuImage::generate(kWidth, kHeight, [](int x, int y) {
        return Pixel{float((x + y) % 2), noise(x, y, 3), float(x % 2), noise(x, y, 4)};
    });
    FieldProgram program(glsl::mask_smooth_frag);
    Target cur(kWidth, kHeight), prev(kWidth, kHeight), out(kWidth, kHeight);
    cur.upload(current.texels());
    // An empty previous field makes any weight below 1 visible as a darker result.
    prev.upload(CpuImage(kWidth, kHeight, Pixel{0, 0, 0, 0}).texels());
    draw(program, out, [&] {
        bindTexture(program, "curTex", 0, cur.texture());
        bindTexture(program, "prevTex", 1, prev.texture());
        // With amin 1 the follow weight is clamped to 1 for every difference, leaving p + (n - p)
        // = n.
        setFloat(program, "amin", 1.0f);
        setFloat(program, "warm", 1.0f);
    });
    expectImageNear(out.read(), current, 1e-6f);
}

TEST_F(MaskFieldTest, SmoothingFollowsLargeChangesAtOnceAndAveragesSmallOnes) {
    constexpr int kSize = 6;
    // Per-channel differences from none to well past 0.35.
    const CpuImage previous = CpuImage::generate(kSize, kSize, [](int x, int y) {
        return Pixel{noise(x, y, 6), noise(x, y, 7), noise(x, y, 8), noise(x, y, 9)};
    });
    const CpuImage current = CpuImage::generate(kSize, kSize, [&](int x, int y) {
        // The index shifts with x, y and the channel, so each channel meets all six differences;
        // odd channels step down and even ones up.
        const float steps[] = {0.0f, 0.03f, 0.1f, 0.2f, 0.3f, 0.5f};
        Pixel c = previous.texel(x, y);
        for (int i = 0; i < 4; ++i) c[i] += steps[(x + y + i) % 6] * (i % 2 ? -1.0f : 1.0f);
        return c;
    });
    const struct {
        float amin, warm;
    } cases[] = {{0.28f, 1.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {0.28f, 0.0f}};
    // These cases cover a usual mix, no minimum weight, full following and a cold start. With amin
    // 0, differences up to 0.06 leave the previous value standing.
    FieldProgram program(glsl::mask_smooth_frag);
    Target cur(kSize, kSize), prev(kSize, kSize), out(kSize, kSize);
    cur.upload(current.texels());
    prev.upload(previous.texels());
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "amin " << c.amin << ", warm " << c.warm);
        draw(program, out, [&] {
            bindTexture(program, "curTex", 0, cur.texture());
            bindTexture(program, "prevTex", 1, prev.texture());
            setFloat(program, "amin", c.amin);
            setFloat(program, "warm", c.warm);
        });
        const CpuImage expected = CpuImage::generate(kSize, kSize, [&](int x, int y) {
            const Pixel n = current.texel(x, y), p = previous.texel(x, y);
            Pixel result = n;
            // Without warm the previous field is ignored and the new one passes through.
            if (c.warm <= 0.5f) return result;
            for (int i = 0; i < 4; ++i) {
                // With amin 0.28, a difference of 0.03 gets weight 0.28, and 0.2 gets about 0.28 +
                // 0.47 = 0.75. At 0.3 the sum is about 1.2, so the clamp is needed to stop the
                // result overshooting the new value.
                const double a =
                    std::clamp(c.amin + smoothstep(0.06, 0.35, std::abs(n[i] - p[i])), 0.0, 1.0);
                result[i] = float(p[i] + (n[i] - p[i]) * a);
            }
            return result;
        });
        expectImageNear(out.read(), expected, 1e-5f);
    }
}

}  // namespace
}  // namespace gltest
