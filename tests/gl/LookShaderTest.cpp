// The assembled main effect program of Pulsetrail (body, library and main wrapper) with the
// analysis fields empty, compared pixel by pixel with a CPU model of the look: tinted trail, live
// picture over it, beat flashes on the subject and the blend with the input.
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "effect/Pulsetrail.h"
#include "sdk/ShaderText.h"
#include "tests/gl/CpuShading.h"
#include "tests/gl/GLTestFixture.h"
#include "tests/gl/ReliefReference.h"

namespace {

using gltest::Pixel;
using gltest::Target;

struct Look {
    float hue = 0.6f, tint = 0, mix = 1, hits = 0, beatClock = 0, scope = 0, studio3D = 0;
};

// The look of one pixel: input and echo texels, the pixel's position in P space.
Pixel lookPixel(const Pixel& input, const Pixel& echo, float px, float py, const Look& look) {
    const cpu::Vec3 ec = cpu::straight(echo), hue = cpu::hueRGB(look.hue, 0.6f);
    const float l = cpu::luma(ec);
    Pixel trail{};
    for (int c = 0; c < 3; ++c) {
        const float tr = ec[c] + (l * hue[c] * 1.35f - ec[c]) * look.tint;
        trail[c] = tr * echo[3] * 0.9f;
    }
    trail[3] = echo[3] * 0.9f;
    const float liveCoverage = input[3] >= 0.02f ? 1.0f : 0.0f;
    Pixel o = cpu::over({input[0] * liveCoverage, input[1] * liveCoverage, input[2] * liveCoverage,
                         input[3] * liveCoverage},
                        trail);

    const float bt = std::floor(look.beatClock * 4);
    const float cx = std::floor(px / 0.12f), cy = std::floor(py / 0.12f);
    const float mask = look.scope < 0.5f ? 1.0f : input[3];
    const bool hit = look.hits > 0 && cpu::hash21(cx + bt, cy + bt) <= look.hits * 0.08f;
    const float lit = hit ? 1.0f : 0.0f;
    const float sq = lit * (1 - cpu::fract(look.beatClock * 4)) * (mask >= 0.5f ? 1.0f : 0.0f);
    o = cpu::over({sq, sq, sq, sq}, o);

    const cpu::Vec3 col = cpu::straight(o), orig = cpu::straight(input);
    const float aa = input[3] + (std::clamp(o[3], 0.0f, 1.0f) - input[3]) * look.mix;
    Pixel out{};
    for (int c = 0; c < 3; ++c)
        out[c] = (orig[c] + (std::clamp(col[c], 0.0f, 1.0f) - orig[c]) * look.mix) * aa;
    out[3] = aa;
    return cpu::safePM(out);
}

// Texel (i, j) of a w x h output in P space.
std::array<float, 2> pOfTexel(int i, int j, int w, int h) {
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    return {(static_cast<float>(i) + 0.5f) / fw * (fw / fh), (static_cast<float>(j) + 0.5f) / fh};
}

class LookShaderTest : public gltest::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        // The main program exactly as the effect compiles it.
        const Pulsetrail effect;
        program_ = gltest::buildProgram(ffglqs::effectVertexText(),
                                        effect.WithFragmentHeader(effect.GetMainText()));
        ASSERT_NE(program_, 0u);
    }
    void TearDown() override {
        glDeleteProgram(program_);
        GLTest::TearDown();
    }

    // Draws the effect at the input's size with every analysis field bound to an empty texture.
    std::vector<Pixel> drawLook(const Target& input, const Target& echo, const Look& look) {
        Target out(input.width(), input.height());
        Target emptyField(2, 2);
        emptyField.upload(std::vector<Pixel>(4, {0, 0, 0, 0}));
        draw(program_, out, [&] {
            bindTexture(program_, "inputTexture", 0, input.texture());
            bindTexture(program_, "maskField", 1, emptyField.texture());
            bindTexture(program_, "echoTex", 2, echo.texture());
            bindTexture(program_, "motionField", 3, emptyField.texture());
            bindTexture(program_, "physField", 5, emptyField.texture());
            bindTexture(program_, "revealField", 6, emptyField.texture());
            bindTexture(program_, "inertiaField", 15, emptyField.texture());
            setVec2(program_, "maxUV", 1, 1);
            setVec2(program_, "resolution", static_cast<float>(out.width()),
                    static_cast<float>(out.height()));
            setVec2(program_, "fieldTexel", 1.0f / 480, 1.0f / 270);
            setFloat(program_, "beatClock", look.beatClock);
            setFloat(program_, "Hits", look.hits);
            setFloat(program_, "Hue", look.hue);
            setFloat(program_, "Tint", look.tint);
            setFloat(program_, "Mix", look.mix);
            setFloat(program_, "Scope", look.scope);
            setFloat(program_, "Mask_Source", 0);
            setFloat(program_, "Luma_Key", 0.12f);
            // Inertia on over a still body: the wrapper reads the field and must not move anything.
            setFloat(program_, "Inertia", 1);
            setFloat(program_, "Studio_3D", look.studio3D);
            if (relief_[0] != nullptr) {
                bindTexture(program_, "reliefLight", 7, relief_[0]->texture());
                bindTexture(program_, "reliefTube", 13, relief_[1]->texture());
                bindTexture(program_, "reliefEdge", 14, relief_[2]->texture());
            }
            setFloat(program_, "Motion_Mode", 0);
            setFloat(program_, "Motion", 1);
        });
        return out.read();
    }

    GLuint program_ = 0;
    // The relief pass's targets, when a test shades relief.
    std::array<const Target*, 3> relief_{};
};

TEST(LookShaderModelTest, HueOfTheTrailMatchesTheColourWheel) {
    const cpu::Vec3 blue = cpu::hueRGB(0.6f, 0.6f), red = cpu::hueRGB(0, 0.6f);
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(blue[c], (cpu::Vec3{0.4f, 0.64f, 1}[c]), 1e-5f);
        EXPECT_NEAR(red[c], (cpu::Vec3{1, 0.4f, 0.4f}[c]), 1e-5f);
    }
}

TEST_F(LookShaderTest, TintedTrailUnderTheLivePictureBlendsByMix) {
    // Each texel pairs an input with an echo: transparent, nearly transparent (below the 0.02
    // step), half and fully covered inputs over empty, faint, coloured and bright echoes.
    const std::pair<Pixel, Pixel> pairs[16] = {
        {{0, 0, 0, 0}, {0.5f, 0.3f, 0.1f, 1}},
        {{0.005f, 0, 0.005f, 0.01f}, {0.5f, 0.3f, 0.1f, 1}},
        {{0.2f, 0.1f, 0.3f, 0.5f}, {0.2f, 0.4f, 0.1f, 0.5f}},
        {{0.8f, 0.5f, 0.1f, 1}, {0.9f, 0.9f, 0.9f, 1}},
        {{0, 0, 0, 0}, {0, 0, 0, 0}},
        {{0.01f, 0.01f, 0, 0.015f}, {0.3f, 0.3f, 0.3f, 0.6f}},
        {{0.1f, 0.1f, 0.1f, 0.25f}, {1, 0.2f, 0.2f, 1}},
        {{0.3f, 0.6f, 0.9f, 1}, {0.2f, 0.2f, 0.2f, 0.4f}},
        {{0.02f, 0, 0, 0.02f}, {0.6f, 0.6f, 0.6f, 1}},
        {{0, 0, 0, 0}, {1, 1, 1, 1}},
        {{0.4f, 0.2f, 0, 0.6f}, {0.05f, 0, 0, 0.05f}},
        {{0, 0, 0, 0}, {0.9f, 0.4f, 0.2f, 0.9f}},
        {{0.1f, 0.2f, 0.3f, 0.9f}, {0, 0, 0, 0}},
        {{0, 0, 0, 0}, {0.4f, 0.2f, 0.6f, 0.8f}},
        {{0.05f, 0.05f, 0.05f, 0.1f}, {0, 0, 0, 0}},
        {{0, 0, 0, 0}, {0, 0.7f, 0.7f, 0.7f}},
    };
    std::vector<Pixel> inputs, echoes;
    for (const auto& [in, ec] : pairs) {
        inputs.push_back(in);
        echoes.push_back(ec);
    }
    Target input(4, 4), echo(4, 4, GL_RGBA16F);
    input.upload(inputs);
    echo.upload(echoes);
    // The half-float echo holds these values only approximately; the model reads it back.
    const std::vector<Pixel> echoTexels = echo.read();

    auto look = [](float hue, float tint, float mix) {
        Look l;
        l.hue = hue;
        l.tint = tint;
        l.mix = mix;
        return l;
    };
    for (const Look& l : {look(0.6f, 1, 1), look(0, 1, 1), look(0.3f, 0, 1), look(0.6f, 0.5f, 0.5f),
                          look(0.6f, 1, 0), look(0.85f, 0.7f, 0.25f)}) {
        SCOPED_TRACE(testing::Message()
                     << "Hue " << l.hue << ", Tint " << l.tint << ", Mix " << l.mix);
        const std::vector<Pixel> out = drawLook(input, echo, l);
        for (int k = 0; k < 16; ++k) {
            const auto [px, py] = pOfTexel(k % 4, k / 4, 4, 4);
            const size_t t = static_cast<size_t>(k);
            EXPECT_PIXEL_NEAR(out[t], lookPixel(inputs[t], echoTexels[t], px, py, l), 2e-3f)
                << "texel " << k;
        }
    }
}

TEST_F(LookShaderTest, FlashCellsLightOnTheBeatOverTheSubject) {
    // Left half: an opaque grey subject; right half: nothing. The echo is empty.
    const int w = 64, h = 32;
    std::vector<Pixel> inputs;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            inputs.push_back(i < w / 2 ? Pixel{0.3f, 0.3f, 0.3f, 1} : Pixel{0, 0, 0, 0});
    Target input(w, h), echo(w, h, GL_RGBA16F);
    input.upload(inputs);
    echo.upload(std::vector<Pixel>(w * h, {0, 0, 0, 0}));

    struct Row {
        float scope, beatClock, hits;
    };
    // Hits 0 at the very first quarter bar: cell (0, 0) has hash 0 there and must stay dark.
    for (const Row row : {Row{0, 0, 1}, Row{0, 2.3f, 1}, Row{0, 7.61f, 1}, Row{1, 0, 1},
                          Row{1, 13.05f, 1}, Row{0, 0, 0}, Row{1, 0.1f, 0}}) {
        SCOPED_TRACE(testing::Message() << "Scope " << row.scope << ", beatClock " << row.beatClock
                                        << ", Hits " << row.hits);
        Look l;
        l.hits = row.hits;
        l.beatClock = row.beatClock;
        l.scope = row.scope;
        const std::vector<Pixel> out = drawLook(input, echo, l);
        const float bt = std::floor(row.beatClock * 4);
        int litOffSubject = 0, litOnSubject = 0;
        for (int j = 0; j < h; ++j) {
            for (int i = 0; i < w; ++i) {
                const auto [px, py] = pOfTexel(i, j, w, h);
                // Skip pixels the CPU and the GPU could round to different cells or sides.
                const float cx = px / 0.12f, cy = py / 0.12f;
                const float hash = cpu::hash21(std::floor(cx) + bt, std::floor(cy) + bt);
                if (std::fabs(cx - std::round(cx)) < 1e-3f ||
                    std::fabs(cy - std::round(cy)) < 1e-3f ||
                    (row.hits > 0 && std::fabs(hash - row.hits * 0.08f) < 8e-3f))
                    continue;
                const size_t k = static_cast<size_t>(j * w + i);
                const Pixel expected = lookPixel(inputs[k], {0, 0, 0, 0}, px, py, l);
                EXPECT_PIXEL_NEAR(out[k], expected, 2e-3f) << "at (" << i << ", " << j << ")";
                if (hash <= 0.08f) (i < w / 2 ? litOnSubject : litOffSubject) += 1;
            }
        }
        // The chosen beats light cells on and off the subject, or the rows would show nothing.
        EXPECT_GT(litOnSubject, 0);
        EXPECT_GT(litOffSubject, 0);
    }
}

TEST_F(LookShaderTest, ReliefLightsTheLookWithTheTermsOfThePass) {
    // Opaque, half and faint subject pixels and an empty one, each beside a differently coloured
    // one: the rim tube of a pixel the look leaves nearly uncovered takes the colour 0.25 uv to the
    // right, the next texel (or the edge texel at the right border).
    const std::vector<Pixel> inputs = {
        {0.8f, 0.4f, 0.2f, 1},
        {0.1f, 0.3f, 0.2f, 0.5f},
        {0.02f, 0.01f, 0.05f, 0.1f},
        {0.6f, 0.6f, 0.2f, 1},
        {0, 0, 0, 0},
        {0.2f, 0.5f, 0.9f, 1},
        {0.3f, 0.1f, 0.1f, 0.3f},
        {0, 0, 0, 0},
    };
    Target input(4, 2), echo(4, 2, GL_RGBA16F);
    input.upload(inputs);
    echo.upload(std::vector<Pixel>(8, {0, 0, 0, 0}));
    gltest::ReliefTerms terms;
    // A slope that tilts the body towards the key light, which the body's motion swings; a tube
    // border (partial coverage) with its lumps.
    terms.slope = {-0.4, 0.5};
    terms.bodyVel = {0.1, -0.05};
    terms.ao = 0.8;
    terms.tube = {0.4, -0.3, 0.08, 0.05};
    terms.shadow = 0.5;
    terms.inward = {0.25, 0};
    const auto f = [](double v) { return static_cast<float>(v); };
    Target light(2, 2), tube(2, 2), edge(2, 2);
    light.upload(std::vector<Pixel>(
        4, {f(terms.slope[0]), f(terms.slope[1]), f(terms.bodyVel[0]), f(terms.bodyVel[1])}));
    tube.upload(std::vector<Pixel>(
        4, {f(terms.tube[0]), f(terms.tube[1]), f(terms.tube[2]), f(terms.tube[3])}));
    edge.upload(std::vector<Pixel>(
        4, {f(terms.ao), f(terms.shadow), f(terms.inward[0]), f(terms.inward[1])}));
    relief_ = {&light, &tube, &edge};

    for (const float studio3D : {1.0f, 0.4f}) {
        SCOPED_TRACE(testing::Message() << "Studio_3D " << studio3D);
        Look l;
        l.studio3D = studio3D;
        const std::vector<Pixel> out = drawLook(input, echo, l);
        for (int k = 0; k < 8; ++k) {
            const int i = k % 4, j = k / 4;
            const auto [px, py] = pOfTexel(i, j, 4, 2);
            const size_t t = static_cast<size_t>(k);
            const Pixel fx = lookPixel(inputs[t], {0, 0, 0, 0}, px, py, l);
            const Pixel source = inputs[static_cast<size_t>(j * 4 + std::min(i + 1, 3))];
            EXPECT_PIXEL_NEAR(
                out[t], cpu::safePM(gltest::reliefShade(fx, terms, source, studio3D * 0.9)), 2e-3f)
                << "texel " << k;
        }
    }
}

}  // namespace
