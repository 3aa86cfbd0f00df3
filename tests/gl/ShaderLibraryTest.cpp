// The common shader library and the fx-safe math, drawn on tiny targets and compared with the same
// formulas computed on the CPU. Programs are built like effect programs: SDK header, fx-safe math,
// then the rewritten library followed by a test entry point.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "framework/ShaderAssembly.h"
#include "glsl/fx_safe_math.h"
#include "sdk/ShaderText.h"
#include "tests/gl/CpuShading.h"
#include "tests/gl/GLTestFixture.h"

namespace {

using gltest::Pixel;
using gltest::Target;

// One check of expectCases(): the expression is pasted into vec4(...), so it may be a single vec4
// or a comma-separated list that fills exactly four components.
struct Case {
    std::string expression;  // a GLSL expression convertible to vec4; `uv` is the pixel's uv
    Pixel expected;
};

// Collects every program a test builds and deletes them in TearDown(), so a test may stop at a
// failed assertion without leaking. expectCases() turns a list of expressions into one shader,
// while tests needing their own entry point call libraryProgram() directly.
class ShaderLibraryTest : public gltest::GLTest {
protected:
    // Programs are deleted before the base class tears down, while the GL context is still there
    // for the calls.
    void TearDown() override {
        for (GLuint program : programs_) glDeleteProgram(program);
        GLTest::TearDown();
    }

    // The fx-safe math is joined on outside rewriteBuiltins(), while the library and the test text
    // both go through it. That is how a plain pow() or sqrt() written in a test expression comes
    // to be checked as the guarded version.
    GLuint libraryProgram(const std::string& testText) {
        const std::string library =
            std::string(glsl::fx_safe_math) +
            framework::rewriteBuiltins(std::string(framework::commonLibraryText()) + testText);
        const GLuint program = gltest::buildProgram(
            ffglqs::effectVertexText(),
            ffglqs::withFragmentHeader({"Scope", "Mask_Source", "Luma_Key", "Inertia"}, library));
        // Stored even when the build failed and returned 0, since glDeleteProgram ignores 0;
        // callers check the value themselves.
        programs_.push_back(program);
        return program;
    }

    // Evaluates every case in one draw, case k in pixel k of a one-row target, and compares.
    template <typename Setup>
    void expectCases(const std::vector<Case>& cases, Setup&& setup, float tolerance = 1e-5f) {
        // Pixel centres lie at 0.5, 1.5 and so on, so truncating gl_FragCoord.x gives the case
        // index. `uv` is divided by maxUV so that it runs over the picture and not over the whole
        // texture.
        std::string text =
            "uniform float nanValue;\nuniform float infValue;\n"
            "void main() {\n    vec2 uv = i_uv / maxUV;\n    int k = int(gl_FragCoord.x);\n"
            "    vec4 r = vec4(0.0);\n";
        // Case 2, for example, becomes `if (k == 2) r = vec4(...);`. All cases share one shader,
        // so a single malformed expression fails the whole list.
        for (size_t k = 0; k < cases.size(); ++k)
            text +=
                "    if (k == " + std::to_string(k) + ") r = vec4(" + cases[k].expression + ");\n";
        text += "    fragColor = r;\n}\n";
        const GLuint program = libraryProgram(text);
        // A failed assertion here returns from this helper only; the calling test carries on.
        ASSERT_NE(program, 0u);
        Target target(static_cast<int>(cases.size()), 1);
        draw(program, target, [&] {
            setVec2(program, "maxUV", 1, 1);
            setVec2(program, "resolution", static_cast<float>(target.width()), 1);
            // NaN and infinity arrive as uniforms because GLSL has no literals for them.
            setFloat(program, "nanValue", std::numeric_limits<float>::quiet_NaN());
            setFloat(program, "infValue", std::numeric_limits<float>::infinity());
            // Runs last, so a test can override the defaults set above, as the one for larger
            // textures does with maxUV.
            setup(program);
        });
        const std::vector<Pixel> pixels = target.read();
        for (size_t k = 0; k < cases.size(); ++k) {
            // The trace names the failing expression, as a pixel index alone would say little.
            SCOPED_TRACE(cases[k].expression);
            EXPECT_PIXEL_NEAR(pixels[k], cases[k].expected, tolerance);
        }
    }
    // For expressions that need no textures or further uniforms.
    void expectCases(const std::vector<Case>& cases) {
        expectCases(cases, [](GLuint) {});
    }

private:
    std::vector<GLuint> programs_;
};

// Distance on the 0..1 circle: a hash just below 1 and one just above 0 are neighbours.
float wrappedDistance(float a, float b) {
    // For 0.999 and 0.001 the plain difference is 0.998, and the result is 1 - 0.998 = 0.002.
    const float d = std::fabs(a - b);
    return std::fmin(d, 1.0f - d);
}

TEST_F(ShaderLibraryTest, BuiltinCallsAreGuardedOutsideTheirDomain) {
    // The guarded logarithms raise their argument to at least 1e-30, so zero and negative input
    // give these finite values, about -69.1 and -99.7.
    const float ln1e30 = std::log(1e-30f), log2of1e30 = std::log2(1e-30f);
    // With equal edges smoothstep becomes a step that is already 1 at the edge itself. Otherwise
    // it is the usual curve: from 0 to 2 at 0.5, t = 0.25 and t * t * (3 - 2t) = 0.15625. Reversed
    // edges work as well: from 1 to 0 at 0.25, t = 0.75 gives 0.84375.
    expectCases({
        {"pow(-2.0, 0.5), sqrt(-4.0), atan(0.0, 0.0), atan(1e-21, -1e-21)", {0, 0, 0, 0}},
        {"atan(1.0, -1.0), atan(1.0), pow(vec2(2.0, 9.0), vec2(3.0, 0.5))",
         {2.3561945f, 0.7853982f, 8, 3}},
        {"normalize(vec3(0.0)), 0.0", {0, 0, 1, 0}},
        {"normalize(vec2(0.0)), normalize(vec2(3.0, 4.0))", {0, 0, 0.6f, 0.8f}},
        {"normalize(vec4(0.0))", {0, 0, 0, 0}},
        {"smoothstep(0.5, 0.5, 0.4), smoothstep(0.5, 0.5, 0.5), smoothstep(0.5, 0.5, 0.6), "
         "smoothstep(0.0, 2.0, 0.5)",
         {0, 1, 1, 0.15625f}},
        {"smoothstep(vec3(0.2), vec3(0.2), vec3(0.1, 0.2, 0.3)), smoothstep(1.0, 0.0, 0.25)",
         {0, 1, 1, 0.84375f}},
        {"smoothstep(0.2, 0.2, vec4(0.1, 0.2, 0.3, -1.0))", {0, 1, 1, 0}},
        {"log(0.0), log2(-1.0), log(vec3(1.0, 0.0, 2.0)).xz", {ln1e30, log2of1e30, 0, 0.6931472f}},
    });
}

TEST_F(ShaderLibraryTest, CompositingKeepsColourWithinCoverage) {
    // safePM limits alpha to 0..1 and then each colour to 0..alpha, so (1.0, 0.5, 0.2) at alpha
    // 0.3 becomes (0.3, 0.3, 0.2); a NaN or infinity in the pixel clears all of it. over adds the
    // lower layer scaled by 1 - alpha of the upper: 0.2 + 0.5 * 0.6 = 0.5. outPM takes straight
    // colour, limits it to 0..1 and multiplies by alpha.
    expectCases({
        {"safePM(vec4(1.0, 0.5, 0.2, 0.3))", {0.3f, 0.3f, 0.2f, 0.3f}},
        {"safePM(vec4(0.2, nanValue, 0.1, 0.5))", {0, 0, 0, 0}},
        {"safePM(vec4(0.2, 0.1, 0.3, infValue))", {0, 0, 0, 0}},
        {"safePM(vec4(-0.5, 2.0, 0.4, 1.5))", {0, 1, 0.4f, 1}},
        {"over(vec4(0.1, 0.2, 0.3, 1.0), vec4(0.9))", {0.1f, 0.2f, 0.3f, 1}},
        {"over(vec4(0.0), vec4(0.2, 0.3, 0.4, 0.5))", {0.2f, 0.3f, 0.4f, 0.5f}},
        {"over(vec4(0.2, 0.1, 0.0, 0.4), vec4(0.5, 0.5, 0.5, 1.0))", {0.5f, 0.4f, 0.3f, 1}},
        {"outPM(vec3(2.0, 0.5, -1.0), 0.5)", {0.5f, 0.25f, 0, 0.5f}},
    });
}

TEST_F(ShaderLibraryTest, Grad4MapsFourStops) {
    // Red, green, blue and white sit at 0, 1/3, 2/3 and 1. At 0.75 the position is a quarter of
    // the way from blue to white, hence (0.25, 0.25, 1); values outside 0..1 take the end stops.
    const std::string stops =
        "vec3(1.0, 0.0, 0.0), vec3(0.0, 1.0, 0.0), vec3(0.0, 0.0, 1.0), vec3(1.0)";
    // grad4 yields three components, so a 0.0 is appended to fill the vec4.
    auto at = [&](const char* t) { return "grad4(" + std::string(t) + ", " + stops + "), 0.0"; };
    expectCases({
        {at("-0.5"), {1, 0, 0, 0}},
        {at("0.0"), {1, 0, 0, 0}},
        {at("1.0 / 6.0"), {0.5f, 0.5f, 0, 0}},
        {at("0.5"), {0, 0.5f, 0.5f, 0}},
        {at("0.75"), {0.25f, 0.25f, 1, 0}},
        {at("1.0"), {1, 1, 1, 0}},
        {at("3.0"), {1, 1, 1, 0}},
    });
}

TEST_F(ShaderLibraryTest, HashesMatchTheirArithmeticDefinition) {
    // Every pixel evaluates the hashes at its own grid point. The results need seven channels, so
    // `variant` picks between two packings: hash11, hash21 and hash22 together, or hash32 alone.
    const GLuint program = libraryProgram(R"(
uniform vec2 origin;
uniform float spacing;
uniform int variant;
void main() {
    vec2 p = origin + floor(gl_FragCoord.xy) * spacing;
    fragColor = variant == 0 ? vec4(hash11(p.x + p.y * 3.0), hash21(p), hash22(p))
                             : vec4(hash32(p), 0.0);
}
)");
    ASSERT_NE(program, 0u);
    struct Grid {
        float originX, originY, spacing;
    };
    // Whole cell numbers like the flash grid uses, then fractional positions.
    for (const Grid grid : {Grid{-3, 17, 1}, Grid{0.25f, 2.5f, 0.37f}, Grid{120, 45, 5}}) {
        for (int variant = 0; variant < 2; ++variant) {
            Target target(16, 8);
            draw(program, target, [&] {
                setVec2(program, "origin", grid.originX, grid.originY);
                setFloat(program, "spacing", grid.spacing);
                glUniform1i(glGetUniformLocation(program, "variant"), variant);
            });
            const std::vector<Pixel> pixels = target.read();
            for (int j = 0; j < target.height(); ++j) {
                for (int i = 0; i < target.width(); ++i) {
                    // Repeats the shader's position in float: floor(gl_FragCoord) equals the pixel
                    // index, and a position worked out in higher precision could hash to something
                    // quite different.
                    const float x = grid.originX + static_cast<float>(i) * grid.spacing;
                    const float y = grid.originY + static_cast<float>(j) * grid.spacing;
                    Pixel expected{};
                    if (variant == 0) {
                        const auto h22 = cpu::hash22(x, y);
                        // The argument of hash11 has to be formed just as in the shader, x + 3y;
                        // the order of the four values follows the shader's packing.
                        expected = {cpu::hash11(x + y * 3.0f), cpu::hash21(x, y), h22[0], h22[1]};
                    } else {
                        const auto h32 = cpu::hash32(x, y);
                        expected = {h32[0], h32[1], h32[2], 0};
                    }
                    const Pixel actual = pixels[static_cast<size_t>(j * target.width() + i)];
                    // The last product is in the thousands, where one float step is about 1e-3,
                    // and the GPU may fuse multiply-adds: a few steps apart is the same hash.
                    for (int c = 0; c < 4; ++c)
                        EXPECT_LT(wrappedDistance(actual[c], expected[c]), 6e-3f)
                            << "variant " << variant << " at p = (" << x << ", " << y
                            << "), channel " << c << ": " << actual[c] << " vs " << expected[c];
                }
            }
        }
    }
}

TEST_F(ShaderLibraryTest, MaskFollowsScopeSourceAndKey) {
    // Transparent; straight grey 0.5 at alpha 0.8; straight grey 0.5 at alpha 0.2; white at 0.9.
    const std::vector<Pixel> input = {
        {0, 0, 0, 0}, {0.4f, 0.4f, 0.4f, 0.8f}, {0.1f, 0.1f, 0.1f, 0.2f}, {0.9f, 0.9f, 0.9f, 0.9f}};
    // Four texels and four cases on a one-row target: pixel k has u = (k + 0.5) / 4, the centre of
    // texel k, so no neighbour is mixed in.
    Target inputTexture(4, 1);
    inputTexture.upload(input);
    struct Setting {
        float scope, maskSource, lumaKey;
        Pixel expected;  // the mask of the four input pixels
    };
    // Luma is judged on straight colour: 0.4 / 0.8 and 0.1 / 0.2 are both 0.5, so the second and
    // third pixels give the same mask under the luma key although their alphas differ.
    const Setting settings[] = {
        {0, 1, 0.5f, {1, 1, 1, 1}},           // Full Frame ignores the source
        {1, 0, 0.5f, {0, 0.8f, 0.2f, 0.9f}},  // alpha
        {1, 1, 0.5f, {0, 0.5f, 0.5f, 1}},     // luma equal to the key gives one half
        {1, 1, 0.0f, {0, 1, 1, 1}},           // transparent stays out even with the key at 0
    };
    for (const Setting& s : settings) {
        SCOPED_TRACE(testing::Message() << "Scope " << s.scope << ", Mask_Source " << s.maskSource
                                        << ", Luma_Key " << s.lumaKey);
        std::vector<Case> cases;
        for (int k = 0; k < 4; ++k) {
            // Spreads the setting's four expected values over four cases; the mask is a single
            // number, so the other channels are padded with zeros.
            const Pixel e = {s.expected[static_cast<size_t>(k)], 0, 0, 0};
            cases.push_back({"maskAt(uv), 0.0, 0.0, 0.0", e});
        }
        expectCases(
            cases,
            [&](GLuint program) {
                bindTexture(program, "inputTexture", 0, inputTexture.texture());
                setFloat(program, "Scope", s.scope);
                setFloat(program, "Mask_Source", s.maskSource);
                setFloat(program, "Luma_Key", s.lumaKey);
            },
            1e-3f);
    }
}

TEST_F(ShaderLibraryTest, SourceIsClampedToThePictureOfALargerTexture) {
    // The picture is the bottom-left 2 x 1 of a 4 x 2 texture; the rest is padding, which no
    // position mixes in: reads stop at the centres of the picture's edge texels.
    const int w = 4, h = 2;
    const std::vector<Pixel> texels = {{0.1f, 0, 0, 1}, {0.2f, 0, 0, 1}, {0, 0, 1, 1},
                                       {0, 0, 1, 1},    {0, 1, 0, 1},    {0, 1, 0, 1},
                                       {0, 1, 1, 1},    {0, 1, 1, 1}};
    Target inputTexture(w, h);
    inputTexture.upload(texels);
    // The picture's share of the texture: 2 of 4 columns and 1 of 2 rows.
    const float maxU = 0.5f, maxV = 0.5f;
    struct Position {
        float x, y;
    };
    std::vector<Case> cases;
    for (const Position p :
         {Position{0.25f, 0.5f}, {0.75f, 0.5f}, {-3, -1}, {0.75f, 7}, {2, 0.5f}, {0.5f, 0.5f}}) {
        // Positions are scaled into the texture and kept between texel centres, here 0.125 and
        // 0.375. A position of 2 scales to 1.0 and ends at 0.375, while 0.5 scales to 0.25, midway
        // between the two red texels, and reads 0.15.
        const float u = std::clamp(p.x * maxU, 0.5f / w, maxU - 0.5f / w);
        // With a single picture row both limits are 0.25, so every v lands on that row's centre.
        const float v = std::clamp(p.y * maxV, 0.5f / h, maxV - 0.5f / h);
        // std::to_string prints a decimal point even for whole numbers, so -3 becomes a valid GLSL
        // float literal.
        cases.push_back({"srcPM(vec2(" + std::to_string(p.x) + ", " + std::to_string(p.y) + "))",
                         cpu::sampleLinear(texels, w, h, u, v)});
    }
    expectCases(
        cases,
        [&](GLuint program) {
            bindTexture(program, "inputTexture", 0, inputTexture.texture());
            setVec2(program, "maxUV", maxU, maxV);
        },
        2e-3f);
}

TEST_F(ShaderLibraryTest, ReliefIsNeutralOverFlatFields) {
    // One constant mask field together with the expressions evaluated over it.
    struct FlatField {
        Pixel value;  // mask, soft, wide, luma everywhere
        std::vector<Case> cases;
    };
    // Over a full field the shadow is 0.9 times the strength in the last argument, at most 0.9. It
    // is scaled by the open part of the pixel and then laid beneath it: strength 0.5 gives 0.45,
    // and alpha 0.5 becomes 0.5 + 0.45 * 0.5 * 0.5 = 0.6125. An opaque pixel therefore stays as it
    // is, and an empty one takes the full 0.9.
    const FlatField fields[] = {
        {{1, 1, 1, 0.5f},  // full frame: no outline, so no rim tube; the shadow is 0.9 strong
         {{"make3DPM(vec4(0.2, 0.3, 0.1, 0.5), uv, 0.0, 0.6, 0.5)", {0.2f, 0.3f, 0.1f, 0.6125f}},
          {"make3DPM(vec4(0.2, 0.3, 0.1, 1.0), uv, 0.0, 0.6, 0.7)", {0.2f, 0.3f, 0.1f, 1}},
          {"make3DPM(vec4(0.0), uv, 0.0, 1.0, 1.0)", {0, 0, 0, 0.9f}},
          {"make3DPM(vec4(0.0), uv, 0.0, 1.0, 2.0)", {0, 0, 0, 0.9f}},
          {"vol3D(vec3(0.2, 0.5, 0.9), uv, 1.0), 0.0", {0.2f, 0.5f, 0.9f, 0}},
          {"vol3D(vec3(0.7, 0.1, 0.4), uv, 0.4), 0.0", {0.7f, 0.1f, 0.4f, 0}},
          {"vol3DPM(vec4(0.1, 0.2, 0.3, 0.5), uv, 0.7)", {0.1f, 0.2f, 0.3f, 0.5f}}}},
        {{0, 0, 0, 0},  // no subject: no rim tube and no shadow
         {{"make3DPM(vec4(0.2, 0.3, 0.1, 0.5), uv, 0.0, 0.6, 0.7)", {0.2f, 0.3f, 0.1f, 0.5f}},
          {"rimTube3(uv, 1.0, vec3(0.5), vec3(1.0), vec3(1.0), 0.9, 0.35, 0.55)", {0, 0, 0, 0}}}},
    };
    // Fields of 2 x 2 texels are enough since every texel is alike; fieldTexel below is one texel
    // of them, 1 / 2.
    Target input(2, 2), physics(2, 2), mask(2, 2);
    input.upload(std::vector<Pixel>(4, {0.3f, 0.2f, 0.1f, 1}));
    // Zero body velocity keeps motion out of the lighting.
    physics.upload(std::vector<Pixel>(4, {0, 0, 0, 0}));
    for (const FlatField& f : fields) {
        // The same texture is refilled for each field, so the bindings in the setup stay valid.
        mask.upload(std::vector<Pixel>(4, f.value));
        expectCases(f.cases, [&](GLuint program) {
            bindTexture(program, "inputTexture", 0, input.texture());
            bindTexture(program, "maskField", 1, mask.texture());
            bindTexture(program, "physField", 5, physics.texture());
            setVec2(program, "fieldTexel", 0.5f, 0.5f);
        });
    }
}

}  // namespace
