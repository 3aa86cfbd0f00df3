// The motion field program and the motion history program on small float targets against CPU
// computations of the same formulas.
#include <algorithm>
#include <cmath>

#include "glsl/motion_frag.h"
#include "glsl/motion_history_frag.h"
#include "pipeline/FrameGeometry.h"
#include "tests/gl/CpuImage.h"
#include "tests/gl/FieldProgram.h"
#include "tests/gl/GLTestFixture.h"
#include "tests/gl/ShaderMath.h"

namespace gltest {
namespace {

// Inputs of one motion field case. sens moves the change threshold from 0.14 at 0 down to 0.012 at
// 1, decay scales what is left of the old trail, and warm scales raw motion, so 0 suppresses it.
struct MotionUniforms {
    float sens, decay, warm;
};

// Field luma of the lower-left maxU x maxV part of `input`: four taps inside each field texel.
double fieldLuma(const CpuImage& input, float maxU, float maxV, int width, int height, int x,
                 int y) {
    double sum = 0.0;
    for (const Pixel& c : fieldTexelTaps(input, maxU, maxV, width, height, x, y)) sum += luma(c);
    return sum * 0.25;
}

// The output has the size of `previous`, not of `input`. Red holds the trail, green the raw motion
// and blue this frame's luma; the previous field is read in the same layout, its red as the old
// trail and its blue as the luma to compare with.
CpuImage motionReference(const CpuImage& input, float maxU, float maxV, const CpuImage& previous,
                         const MotionUniforms& m) {
    const int w = previous.width(), h = previous.height();
    return CpuImage::generate(w, h, [&](int x, int y) {
        const double lc = fieldLuma(input, maxU, maxV, w, h, x, y);
        const Pixel p = previous.texel(x, y);
        // A linear blend: sens 0.5 gives 0.14 - 0.128 * 0.5 = 0.076, and the ramp in the next line
        // then ends at 2.5 * 0.076 + 0.02 = 0.21.
        const double thr = 0.14 + (0.012 - 0.14) * m.sens;
        const double raw = smoothstep(thr, 2.5 * thr + 0.02, std::abs(lc - p[2])) * m.warm;
        // On the border these reads go one texel outside the field, so texel() has to answer there
        // as the sampled texture does.
        const double nb = 0.25 * (previous.texel(x + 1, y)[0] + previous.texel(x - 1, y)[0] +
                                  previous.texel(x, y + 1)[0] + previous.texel(x, y - 1)[0]);
        // The old trail moves halfway to its neighbours' mean before it decays, and raw motion
        // wins where it is larger. With p[0] 0.8, nb 0.4, decay 0.5 and raw 0.2 the trail is 0.6 *
        // 0.5 = 0.3.
        const double trail = std::max(raw, (p[0] + (nb - p[0]) * 0.5) * m.decay);
        return Pixel{float(trail), float(raw), float(lc), 1.0f};
    });
}

// Inputs of one history case. thr is not set as a uniform: it goes into the change flags computed
// on the CPU, while decay and warm reach the program.
struct HistoryUniforms {
    float thr, decay, warm;
};

// The change flags the stabiliser writes for the history: 1 where the frames differ by thr.
CpuImage changeFlags(const CpuImage& cur, const CpuImage& prev, float thr) {
    return CpuImage::generate(cur.width(), cur.height(), [&](int x, int y) {
        const Pixel c = cur.texel(x, y), p = prev.texel(x, y);
        // The larger of the luma change and 0.8 times the alpha change counts. At thr 0.03 a pixel
        // that changes in alpha alone therefore needs a difference of about 0.0375.
        const double change =
            std::max(std::abs(luma(c) - luma(p)), 0.8 * std::abs(double(c[3]) - p[3]));
        const float flag = change >= thr ? 1.0f : 0.0f;
        return Pixel{flag, 0.0f, 0.0f, 1.0f};
    });
}

// Works in two steps: flag the changed pixels, then for each pixel count the flags in its 3 x 3
// block, itself included, and combine the count with the blurred, decayed old trail.
CpuImage historyReference(const CpuImage& cur, const CpuImage& prev, const CpuImage& hist,
                          const HistoryUniforms& m) {
    const CpuImage flags = changeFlags(cur, prev, m.thr);
    const auto changed = [&](int x, int y) { return flags.texel(x, y)[0] > 0.5f ? 1 : 0; };
    return CpuImage::generate(cur.width(), cur.height(), [&](int x, int y) {
        int n = 0;
        for (int j = -1; j <= 1; ++j)
            for (int i = -1; i <= 1; ++i) n += changed(x + i, y + j);
        // Three changed taps lie a fifth of the way up the ramp: 0.2 * 0.2 * (3 - 0.4) = 0.104.
        // Two give 0, so a pair of isolated pixels makes no motion.
        const double raw = smoothstep(2.5, 5.0, n) * m.warm;
        // The weights add up to 1 (0.5 + 4 * 0.125), so a uniform trail keeps its level here and
        // fades by decay alone. The outer taps sit two texels away.
        const double hb =
            0.5 * hist.texel(x, y)[0] + 0.125 * (hist.texel(x + 2, y)[0] + hist.texel(x - 2, y)[0] +
                                                 hist.texel(x, y + 2)[0] + hist.texel(x, y - 2)[0]);
        return Pixel{float(std::max(raw, hb * m.decay)), float(raw), 0.0f, 1.0f};
    });
}

// Both helpers create their targets and program anew for each call, so no trail carries over from
// one case to the next; old frames come in solely through the arguments.
class MotionFieldTest : public GLTest {
protected:
    // Draws one step of the motion field and reads it back. `previous` sets the output size, while
    // `input` may be larger and be used only up to maxU x maxV.
    std::vector<Pixel> drawMotion(const CpuImage& input, float maxU, float maxV,
                                  const CpuImage& previous, const MotionUniforms& m) {
        Target source(input.width(), input.height()), prev(previous.width(), previous.height());
        source.upload(input.texels());
        prev.upload(previous.texels());
        Target out(previous.width(), previous.height());
        FieldProgram program(glsl::motion_frag);
        draw(program, out, [&] {
            bindTexture(program, "inputTexture", 0, source.texture());
            bindTexture(program, "prevTex", 1, prev.texture());
            setVec2(program, "maxUV", maxU, maxV);
            // The step between neighbouring field texels, taken from the field and not from the
            // input: an 8 x 8 field gives 0.125.
            setVec2(program, "fieldTexel", 1.0f / static_cast<float>(previous.width()),
                    1.0f / static_cast<float>(previous.height()));
            setFloat(program, "sens", m.sens);
            setFloat(program, "decay", m.decay);
            setFloat(program, "warm", m.warm);
        });
        return out.read();
    }

    // The flags come from the same changeFlags that historyReference uses, so a mismatch between
    // the two points to the counting, blur or decay, not to the flagging.
    std::vector<Pixel> drawHistory(const CpuImage& cur, const CpuImage& prev, const CpuImage& hist,
                                   const HistoryUniforms& m) {
        const int w = cur.width(), h = cur.height();
        Target flagTarget(w, h), histTarget(w, h), out(w, h);
        flagTarget.upload(changeFlags(cur, prev, m.thr).texels());
        histTarget.upload(hist.texels());
        FieldProgram program(glsl::motion_history_frag);
        draw(program, out, [&] {
            bindTexture(program, "changedTex", 0, flagTarget.texture());
            bindTexture(program, "histTex", 1, histTarget.texture());
            setFloat(program, "decay", m.decay);
            setFloat(program, "warm", m.warm);
        });
        return out.read();
    }
};

TEST_F(MotionFieldTest, RawMotionThresholdFollowsSensitivity) {
    // A uniform picture of luma 0.3 against a previous field luma 0.3 + change.
    const CpuImage input(8, 8, Pixel{0.3f, 0.3f, 0.3f, 1.0f});
    // `change` is signed, as motion counts in both directions: -0.031 lies midway between 0.012
    // and 0.05 and gives 0.5. Cases on an edge tolerate float rounding because smoothstep is flat
    // there.
    const struct {
        float sens, change, raw;
    } cases[] = {
        {1.0f, 0.011f, 0.0f},  // threshold 0.012
        {1.0f, 0.05f, 1.0f},   // 2.5 * 0.012 + 0.02
        {1.0f, -0.031f, float(smoothstep(0.012, 0.05, 0.031))},
        {0.0f, 0.05f, 0.0f},   // threshold 0.14
        {0.0f, -0.13f, 0.0f},  // just below the threshold 0.14
        {0.0f, 0.37f, 1.0f},   // 2.5 * 0.14 + 0.02
        {0.5f, 0.2f, float(smoothstep(0.076, 0.21, 0.2))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "sens " << c.sens << ", change " << c.change);
        // Red is 0, so there is no old trail and the drawn trail must equal the raw motion; blue
        // carries the previous luma.
        const CpuImage previous(4, 4, Pixel{0.0f, 0.0f, 0.3f + c.change, 1.0f});
        for (const Pixel& texel : drawMotion(input, 1.0f, 1.0f, previous, {c.sens, 0.9f, 1.0f}))
            EXPECT_PIXEL_NEAR(texel, (Pixel{c.raw, c.raw, 0.3f, 1.0f}), 1e-5f);
    }
}

TEST_F(MotionFieldTest, TrailsDecaySpreadAndNeverStick) {
    // The picture is the lower-left half of a 32 x 32 texture, sampled at texel centres by an
    // 8 x 8 field; the previous luma sits around this frame's so that raw motion takes all values.
    const CpuImage input = CpuImage::generate(32, 32, [](int x, int y) {
        // White outside the used part makes a tap that strays beyond maxUV show up as excess luma.
        if (x >= 16 || y >= 16) return Pixel{1, 1, 1, 1};
        const float a = noise(x, y, 4);
        return Pixel{noise(x, y, 1) * a, noise(x, y, 2) * a, noise(x, y, 3) * a, a};
    });
    // For noise between 0 and 1 the luma offset spans -0.4 to 0.4, which reaches past 0.37, the
    // end of the ramp at sens 0.
    const CpuImage previous = CpuImage::generate(8, 8, [&](int x, int y) {
        const double lc = fieldLuma(input, 0.5f, 0.5f, 8, 8, x, y);
        return Pixel{noise(x, y, 5), 0.0f, float(lc + (noise(x, y, 6) - 0.5) * 0.8), 1.0f};
    });
    const MotionUniforms cases[] = {
        {0.0f, 0.9f, 1.0f},
        {1.0f, 0.5f, 1.0f},
        {0.5f, 0.0f, 1.0f},  // no decay: the trail is raw motion
        {1.0f, 0.8f, 0.0f},  // warming up: no raw motion, the trail only decays
    };
    for (const MotionUniforms& m : cases) {
        SCOPED_TRACE(testing::Message()
                     << "sens " << m.sens << ", decay " << m.decay << ", warm " << m.warm);
        const std::vector<Pixel> field = drawMotion(input, 0.5f, 0.5f, previous, m);
        expectImageNear(field, motionReference(input, 0.5f, 0.5f, previous, m), 1e-5f);
        for (const Pixel& texel : field) {
            // Exact comparison holds here: a zero decay turns the old trail's term into 0, and the
            // maximum with it returns raw motion unaltered.
            if (m.decay == 0.0f) {
                EXPECT_EQ(texel[0], texel[1]);
            }
            // A factor of 0 gives exactly 0, so no tolerance is needed.
            if (m.warm == 0.0f) {
                EXPECT_EQ(texel[1], 0.0f);
            }
        }
    }
}

TEST_F(MotionFieldTest, HistoryCountsChangedTapsAndDecaysTheOldTrail) {
    constexpr int kSize = 16;
    // About 40% of the pixels change, some only in luma, some only in alpha; the count of changed
    // taps around a pixel therefore takes every value from 0 to 9.
    const CpuImage prev = CpuImage::generate(kSize, kSize, [](int x, int y) {
        // Colour is multiplied by alpha, so no channel exceeds it; the changes made to `cur` below
        // keep to that.
        const float a = 0.5f + 0.5f * noise(x, y, 1);
        return Pixel{0.4f * a, 0.5f * a, 0.3f * a, a};
    });
    const CpuImage cur = CpuImage::generate(kSize, kSize, [&](int x, int y) {
        Pixel c = prev.texel(x, y);
        const float kind = noise(x, y, 2);
        // Raises colour and leaves alpha alone; the cap at c[3] keeps colour within alpha.
        if (kind < 0.2f) {
            for (int i = 0; i < 3; ++i) c[i] = std::min(c[i] + 0.35f * noise(x, y, 3), c[3]);
        } else if (kind < 0.4f) {
            // Scales all four channels together, so alpha and luma fall in the same ratio and
            // colour stays within alpha.
            const float scale = 1.0f - 0.4f * noise(x, y, 4);
            for (int i = 0; i < 4; ++i) c[i] *= scale;
        }
        return c;
    });
    const CpuImage hist = CpuImage::generate(kSize, kSize, [](int x, int y) {
        return Pixel{noise(x, y, 5), 0.0f, 0.0f, 1.0f};
    });
    // Thresholds come from the pipeline's own function, so the flags follow its sensitivity
    // setting. The third case leaves raw motion alone, the fourth the old trail alone.
    const HistoryUniforms cases[] = {
        {pipeline::motionHistoryThreshold(0.0f), 0.9f, 1.0f},
        {pipeline::motionHistoryThreshold(1.0f), 0.5f, 1.0f},
        {pipeline::motionHistoryThreshold(0.5f), 0.0f, 1.0f},
        {pipeline::motionHistoryThreshold(1.0f), 0.9f, 0.0f},
    };
    for (const HistoryUniforms& m : cases) {
        SCOPED_TRACE(testing::Message()
                     << "thr " << m.thr << ", decay " << m.decay << ", warm " << m.warm);
        expectImageNear(drawHistory(cur, prev, hist, m), historyReference(cur, prev, hist, m),
                        1e-5f);
    }
}

TEST_F(MotionFieldTest, HistoryRisesFromTwoAndAHalfToFiveChangedTaps) {
    // A 5 x 5 picture whose first n pixels (in row order) changed; the centre's nine taps see
    // the changed pixels among the middle 3 x 3.
    const CpuImage prev(5, 5, Pixel{0.2f, 0.2f, 0.2f, 1.0f});
    // With an empty history the trail equals raw motion, so red and green share one expected
    // value.
    const CpuImage hist(5, 5, Pixel{0, 0, 0, 1});
    const struct {
        int changed;
        float raw;
    } cases[] = {{2, 0.0f}, {3, 0.104f}, {4, 0.648f}, {5, 1.0f}, {9, 1.0f}};
    for (const auto& c : cases) {
        const CpuImage cur = CpuImage::generate(5, 5, [&](int x, int y) {
            const bool inside = x >= 1 && x <= 3 && y >= 1 && y <= 3;
            // Numbers the middle block row by row from 0: with 4 changed pixels, its first row and
            // the first pixel of its second row change.
            const bool changed = inside && (y - 1) * 3 + (x - 1) < c.changed;
            return changed ? Pixel{0.8f, 0.8f, 0.8f, 1.0f} : prev.texel(x, y);
        });
        SCOPED_TRACE(testing::Message() << c.changed << " changed");
        // Texel 12 is the centre, 2 * 5 + 2. The step from 0.2 to 0.8 is far above the threshold
        // 0.03, so each altered pixel is flagged.
        const Pixel centre = drawHistory(cur, prev, hist, {0.03f, 0.9f, 1.0f})[12];
        EXPECT_PIXEL_NEAR(centre, (Pixel{c.raw, c.raw, 0, 1}), 1e-5f);
    }
}

}  // namespace
}  // namespace gltest
