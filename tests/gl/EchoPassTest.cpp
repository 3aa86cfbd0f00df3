// The echo feedback program on a small half-float pair: fade, capture, drift, zoom, the empty
// border band and reading the live frame through maxUV, in the general variant and in the
// whole-texel variants a frame without drift and zoom, or with the picture at the target's size,
// draws with.
#include <cmath>
#include <vector>

#include "effect/EchoPrograms.h"
#include "glsl/fullscreen_vert.h"
#include "tests/gl/CpuShading.h"
#include "tests/gl/GLTestFixture.h"

namespace {

using gltest::Pixel;
using gltest::Target;

struct EchoUniforms {
    float decay = 1;
    float driftX = 0, driftY = 0;
    float zoom = 0;
    bool capture = false;
    float maxU = 1, maxV = 1;
};

// The general variant and, with `wholeTexel`, the one with every read it allows whole-texel.
EchoVariant variantFor(const EchoUniforms& u, bool wholeTexel) {
    return {.wholeTexelEcho = wholeTexel && u.driftX == 0 && u.driftY == 0 && u.zoom == 0,
            .wholeTexelInput = wholeTexel,
            .capture = u.capture};
}

class EchoPassTest : public gltest::GLTest {
protected:
    // One echo pass from `prev` and `input` into a new target of prev's size, drawn with the
    // general variant or the whole-texel one; returns its pixels.
    std::vector<Pixel> runEcho(const Target& input, const Target& prev, const EchoUniforms& u,
                               bool wholeTexel = false) {
        const GLuint program = gltest::buildProgram(
            glsl::fullscreen_vert, EchoPrograms::FragmentText(variantFor(u, wholeTexel)));
        EXPECT_NE(program, 0u);
        Target out(prev.width(), prev.height(), GL_RGBA16F);
        draw(program, out, [&] {
            bindTexture(program, "inputTexture", 0, input.texture());
            bindTexture(program, "prevTex", 1, prev.texture());
            setVec2(program, "maxUV", u.maxU, u.maxV);
            setFloat(program, "fade", echoFade(u.decay, u.capture));
            setVec2(program, "drift", u.driftX, u.driftY);
            setFloat(program, "zoom", u.zoom);
        });
        glDeleteProgram(program);
        return out.read();
    }
};

// A half-float target holding f(u, v) at each texel centre.
template <typename F>
std::vector<Pixel> texelsOf(int w, int h, F&& f) {
    std::vector<Pixel> texels;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            texels.push_back(f((static_cast<float>(i) + 0.5f) / static_cast<float>(w),
                               (static_cast<float>(j) + 0.5f) / static_cast<float>(h)));
    return texels;
}

Pixel scaled(const Pixel& p, float k) {
    return {p[0] * k, p[1] * k, p[2] * k, p[3] * k};
}

TEST_F(EchoPassTest, CaptureLaysTheLiveFrameOverTheFadedEcho) {
    const int w = 4, h = 4;
    auto prevAt = [](float u, float v) { return Pixel{0.3f * u, 0.2f, 0.5f * v, 0.6f}; };
    auto liveAt = [](float u, float v) { return Pixel{0.5f * u * v, 0.1f, 0.2f * v, u * v}; };
    Target prev(w, h, GL_RGBA16F), input(w, h);
    const std::vector<Pixel> prevTexels = texelsOf(w, h, prevAt), live = texelsOf(w, h, liveAt);
    prev.upload(prevTexels);
    input.upload(live);

    struct Row {
        float decay;
        bool capture;
    };
    for (const Row row : {Row{0.88f, true}, Row{0.88f, false}, Row{0, true}, Row{0, false}})
        for (const bool wholeTexel : {false, true}) {
            SCOPED_TRACE(testing::Message() << "decay " << row.decay << ", capture " << row.capture
                                            << (wholeTexel ? ", whole texels" : ", filtered"));
            EchoUniforms u;
            u.decay = row.decay;
            u.capture = row.capture;
            const std::vector<Pixel> out = runEcho(input, prev, u, wholeTexel);
            for (size_t k = 0; k < out.size(); ++k) {
                const Pixel expected = row.capture
                                           ? cpu::over(live[k], scaled(prevTexels[k], row.decay))
                                           : scaled(prevTexels[k], std::pow(row.decay, 0.15f));
                EXPECT_PIXEL_NEAR(out[k], expected, 2e-3f);
            }
        }
}

TEST_F(EchoPassTest, DriftAndZoomMoveTheEchoAboutTheCentre) {
    // The old echo is a ramp: red = u, green = v, so the output shows where it was sampled.
    const int size = 128;
    Target prev(size, size, GL_RGBA16F), input(size, size);
    prev.upload(texelsOf(size, size, [](float u, float v) { return Pixel{u, v, 0, 1}; }));
    input.upload(std::vector<Pixel>(size * size, {0, 0, 0, 0}));

    struct Motion {
        float driftX, driftY, zoom;
    };
    for (const Motion m : {Motion{1, -1, 0}, Motion{-0.5f, 0.5f, 0}, Motion{0, 0, 1},
                           Motion{0, 0, -1}, Motion{1, 1, 1}}) {
        SCOPED_TRACE(testing::Message()
                     << "drift (" << m.driftX << ", " << m.driftY << "), zoom " << m.zoom);
        EchoUniforms u;
        u.driftX = m.driftX;
        u.driftY = m.driftY;
        u.zoom = m.zoom;
        const std::vector<Pixel> out = runEcho(input, prev, u);
        for (int j = 1; j < size - 1; j += 7) {
            for (int i = 1; i < size - 1; i += 7) {
                const float x = (static_cast<float>(i) + 0.5f) / size,
                            y = (static_cast<float>(j) + 0.5f) / size;
                const float scale = 1.0f - m.zoom * 0.012f;
                const float px = (x - 0.5f) * scale + 0.5f - m.driftX * 0.003f;
                const float py = (y - 0.5f) * scale + 0.5f - m.driftY * 0.003f;
                EXPECT_PIXEL_NEAR(out[static_cast<size_t>(j * size + i)], (Pixel{px, py, 0, 1}),
                                  1e-3f)
                    << "at texel (" << i << ", " << j << ")";
            }
        }
    }
}

TEST_F(EchoPassTest, ShrinkingLeavesAnEmptyBandAlongTheBorder) {
    // At zoom -1 the outermost texel centres of a 128-texel target sample outside the old echo.
    const int size = 128;
    const Pixel old = {0.2f, 0.4f, 0.1f, 0.5f}, live = {0.1f, 0.1f, 0.3f, 0.5f};
    Target prev(size, size, GL_RGBA16F), input(size, size);
    prev.upload(std::vector<Pixel>(size * size, old));
    input.upload(std::vector<Pixel>(size * size, live));

    for (const bool capture : {false, true}) {
        SCOPED_TRACE(capture ? "capture frame" : "plain frame");
        EchoUniforms u;
        u.zoom = -1;
        u.decay = 0.5f;
        u.capture = capture;
        const std::vector<Pixel> out = runEcho(input, prev, u);
        const Pixel band = capture ? live : Pixel{0, 0, 0, 0};
        const Pixel faded = scaled(old, capture ? 0.5f : std::pow(0.5f, 0.15f));
        const Pixel inside = capture ? cpu::over(live, faded) : faded;
        for (const int k : {0, size / 2, size - 1}) {
            EXPECT_PIXEL_NEAR(out[static_cast<size_t>(k * size)], band, 2e-3f);             // left
            EXPECT_PIXEL_NEAR(out[static_cast<size_t>(k * size + size - 1)], band, 2e-3f);  // right
            EXPECT_PIXEL_NEAR(out[static_cast<size_t>(k)], band, 2e-3f);  // bottom
            EXPECT_PIXEL_NEAR(out[static_cast<size_t>((size - 1) * size + k)], band, 2e-3f);  // top
        }
        for (const int k : {1, size / 2, size - 2})
            EXPECT_PIXEL_NEAR(out[static_cast<size_t>(k * size + 1)], inside, 2e-3f);
    }
}

TEST_F(EchoPassTest, LiveFrameIsReadOnlyInsideThePicture) {
    // The input texture is twice as wide and one and a half times as tall as the 8 x 4 picture;
    // its padding is bright red, which must never reach the echo.
    const int w = 8, h = 4, hw = 16, hh = 6;
    std::vector<Pixel> texels;
    for (int j = 0; j < hh; ++j)
        for (int i = 0; i < hw; ++i)
            texels.push_back(i < w && j < h ? Pixel{static_cast<float>(i) / 16.0f,
                                                    static_cast<float>(j) / 8.0f, 0.5f, 1}
                                            : Pixel{1, 0, 0, 1});
    Target input(hw, hh), prev(w, h, GL_RGBA16F);
    input.upload(texels);
    prev.upload(std::vector<Pixel>(w * h, {0, 0, 0, 0}));

    EchoUniforms u;
    u.capture = true;
    u.decay = 0;
    u.maxU = static_cast<float>(w) / hw;
    u.maxV = static_cast<float>(h) / hh;
    for (const bool wholeTexel : {false, true}) {
        SCOPED_TRACE(wholeTexel ? "whole texels" : "filtered");
        const std::vector<Pixel> out = runEcho(input, prev, u, wholeTexel);
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i)
                EXPECT_PIXEL_NEAR(
                    out[static_cast<size_t>(j * w + i)],
                    (Pixel{static_cast<float>(i) / 16.0f, static_cast<float>(j) / 8.0f, 0.5f, 1}),
                    2e-3f)
                    << "at texel (" << i << ", " << j << ")";
    }
}

}  // namespace
