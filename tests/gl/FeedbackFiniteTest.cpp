// Every program that writes a feedback or state target writes only finite values, even when what
// it reads holds NaN or infinity: one bad frame must not stay in the targets after its cause.
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "effect/EchoPrograms.h"
#include "glsl/mask_smooth_frag.h"
#include "glsl/motion_frag.h"
#include "glsl/motion_history_frag.h"
#include "glsl/physics_frag.h"
#include "glsl/stabiliser_frag.h"
#include "tests/gl/FieldProgram.h"
#include "tests/gl/GLTestFixture.h"

namespace {

using gltest::Pixel;
using gltest::Target;

constexpr int kSide = 4;
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The echo program of a capture frame, which reads both the picture and the old echo.
const std::string kCaptureEcho = EchoPrograms::FragmentText({.capture = true});

// Poison in every channel of most texels, next to ordinary values.
std::vector<Pixel> poisonedTexels() {
    // The 1e30 texel is finite, yet its square, 1e60, overflows a 32-bit float. A program that
    // checks only its inputs for NaN and infinity can therefore still write infinity.
    const Pixel kinds[] = {{kNaN, kNaN, kNaN, kNaN},      {kInf, kInf, kInf, kInf},
                           {-kInf, -kInf, -kInf, -kInf},  {0.5f, kNaN, 0.2f, kInf},
                           {1e30f, -1e30f, 1e30f, 1e30f}, {0.3f, 0.2f, 0.1f, 0.6f}};
    std::vector<Pixel> texels;
    // Six kinds over rows of four texels shift from row to row: row 0 holds kinds 0 1 2 3, row 1
    // holds 4 5 0 1. The ordinary kind 5 lands at (1, 1) and (3, 2), with poison among its
    // neighbours for programs that sample around a texel.
    for (int i = 0; i < kSide * kSide; ++i) texels.push_back(kinds[i % std::size(kinds)]);
    return texels;
}

struct FeedbackProgram {
    const char* name;
    // A view owns nothing, so the text must outlive the tests; kCaptureEcho has namespace scope
    // and does.
    std::string_view fragmentText;
    // A value of 2 draws into two targets at once; any other value takes the single-target path.
    int outputs;
};

// googletest finds this overload by argument-dependent lookup and prints the name for a failing
// parameter.
void PrintTo(const FeedbackProgram& program, std::ostream* out) {
    *out << program.name;
}

class FeedbackFiniteTest : public gltest::GLTest,
                           public ::testing::WithParamInterface<FeedbackProgram> {
protected:
    // Points every sampler of the program at `texture` and sets its other uniforms to the values
    // a running pipeline sends.
    static void setInputs(GLuint program, GLuint texture) {
        GLint count = 0;
        // Asking the linked program for its uniforms finds its samplers without a list of names
        // per program. Each sampler2D gets its own unit, counted from 0, and all of them read the
        // same poisoned texture.
        glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
        int unit = 0;
        for (GLuint i = 0; i < static_cast<GLuint>(count); ++i) {
            char name[64];
            GLint size = 0;
            GLenum type = 0;
            glGetActiveUniform(program, i, sizeof name, nullptr, &size, &type, name);
            if (type == GL_SAMPLER_2D) bindTexture(program, name, unit++, texture);
        }
        const std::pair<const char*, float> floats[] = {
            {"warm", 1.0f},  {"dt", 1.0f / 60.0f}, {"inertia", 1.0f}, {"amin", 0.3f},
            {"decay", 0.9f}, {"sens", 0.6f},       {"thr", 0.05f},    {"fade", 0.9f}};
        // One list serves all the programs: a name that a program lacks has location -1, and
        // glUniform ignores that without an error.
        for (const auto& [name, value] : floats) setFloat(program, name, value);
        const float texel = 1.0f / kSide;
        for (const char* name : {"fieldTexel", "texel"}) setVec2(program, name, texel, texel);
        setVec2(program, "maxUV", 1.0f, 1.0f);
    }
};

TEST_P(FeedbackFiniteTest, WritesOnlyFiniteValuesFromPoisonedInputs) {
    const FeedbackProgram& param = GetParam();
    const gltest::FieldProgram program(param.fragmentText);
    // A failed build has already recorded its log and given 0; stopping here avoids drawing
    // without a program.
    ASSERT_NE(static_cast<GLuint>(program), 0u);
    Target poisoned(kSide, kSide);
    poisoned.upload(poisonedTexels());
    // These targets take the default RGBA32F format, which stores NaN and infinity as written. An
    // 8-bit format would hide them from the check.
    Target first(kSide, kSide), second(kSide, kSide);
    if (param.outputs == 2) {
        // The inputs are set inside the callback because glUniform acts on the program in use, and
        // drawPair selects the program just before calling it.
        drawPair(program, first, second, [&] { setInputs(program, poisoned.texture()); });
    } else {
        draw(program, first, [&] { setInputs(program, poisoned.texture()); });
    }
    gltest::expectNoGLError(param.name);
    std::vector<Pixel> written = first.read();
    if (param.outputs == 2) {
        const std::vector<Pixel> more = second.read();
        // The second target's texels follow the first's 16, so a failure at texel 20 means texel 4
        // of the second output.
        written.insert(written.end(), more.begin(), more.end());
    }
    for (std::size_t i = 0; i < written.size(); ++i)
        for (float channel : written[i])
            ASSERT_TRUE(std::isfinite(channel))
                << param.name << " wrote " << channel << " at texel " << i;
}

INSTANTIATE_TEST_SUITE_P(
    EveryFeedbackProgram, FeedbackFiniteTest,
    ::testing::Values(FeedbackProgram{"echo", kCaptureEcho, 1},
                      FeedbackProgram{"physics", glsl::physics_frag, 2},
                      FeedbackProgram{"mask_smooth", glsl::mask_smooth_frag, 1},
                      FeedbackProgram{"stabiliser", glsl::stabiliser_frag, 1},
                      FeedbackProgram{"motion", glsl::motion_frag, 1},
                      FeedbackProgram{"motion_history", glsl::motion_history_frag, 1}),
    [](const ::testing::TestParamInfo<FeedbackProgram>& param) {
        // googletest joins the parts of a test name with underscores, so they are dropped here:
        // "mask_smooth" becomes "masksmooth". The shortened names must stay distinct within the
        // suite.
        std::string name;
        for (const char c : std::string_view(param.param.name))
            if (c != '_') name += c;
        return name;
    });

}  // namespace
