// Every fixed GLSL text and every assembled program text passes the reference GLSL front end; a
// broken text fails it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/ShaderAssembly.h"
#include "glsl/echo_frag.h"
#include "glsl/fullscreen_vert.h"
#include "glsl/fx_safe_math.h"
#include "glsl/pulsetrail_body.h"
#include "sdk/ShaderText.h"
#include "tests/unit/GlslangCheck.h"

namespace {

const std::vector<std::string> kPulsetrailParameters = {
    "Interval",     "Decay",     "Hits",   "Hue",         "Tint",     "Drift_X",
    "Drift_Y",      "Zoom",      "Mix",    "Motion_Mode", "Motion",   "Motion_Sens",
    "Motion_Decay", "Studio_3D", "Debris", "Collide",     "Ground",   "Material",
    "Edge_Smooth",  "Inertia",   "Scope",  "Mask_Source", "Luma_Key", "Render_Scale"};

// The parameters the library itself reads.
const std::vector<std::string> kLibraryParameters = {"Scope", "Mask_Source", "Luma_Key", "Inertia"};

// A body that uses the pre and state passes and library calls the rewrite turns into guarded ones.
constexpr const char* kPassBody = R"(
vec4 fxPre(vec2 p) { return vec4(pow(srcRGB(p), vec3(2.2)), maskAt(p)); }
vec4 fxState(vec2 p) { return stateCell(p) * pow(0.9, stateDt * 60.0) + preAt(p); }
void main() { fragColor = safePM(fxPre(i_uv / maxUV)); }
)";

constexpr const char* kEmptyMain = "void main() { fragColor = vec4(0.0); }\n";

struct Text {
    const char* name;
    std::string text;
    const char* stage;
};

std::string withHeader(const std::vector<std::string>& parameters, const std::string& text) {
    return ffglqs::withFragmentHeader(parameters, text);
}

std::vector<Text> programTexts() {
    const std::string library =
        framework::rewriteBuiltins(std::string(framework::commonLibraryText()) + kEmptyMain);
    return {
        {"full-screen vertex", std::string(glsl::fullscreen_vert), "vert"},
        {"echo fragment", std::string(glsl::echo_frag), "frag"},
        {"fx-safe math", withHeader({}, std::string(glsl::fx_safe_math) + kEmptyMain), "frag"},
        {"common library with relief",
         withHeader(kLibraryParameters, std::string(glsl::fx_safe_math) + library), "frag"},
        {"Pulsetrail main",
         withHeader(kPulsetrailParameters,
                    framework::assembleMainText(glsl::pulsetrail_body, {true, true, true, false})),
         "frag"},
        {"Pulsetrail main without switches",
         withHeader(kPulsetrailParameters, framework::assembleMainText(glsl::pulsetrail_body, {})),
         "frag"},
        {"pre", withHeader(kLibraryParameters, framework::assemblePreText(kPassBody)), "frag"},
        {"state", withHeader(kLibraryParameters, framework::assembleStateText(kPassBody)), "frag"},
    };
}

TEST(GlslTextsTest, EveryTextCompiles) {
    for (const Text& t : programTexts()) {
        const glslang_check::Result result = glslang_check::validate(t.text, t.stage);
        EXPECT_TRUE(result.ok) << t.name << ":\n" << result.log;
    }
}

TEST(GlslTextsTest, BrokenTextsFail) {
    const std::vector<Text> broken = {
        {"missing semicolon", std::string(glsl::echo_frag) + "float x = 1.0\n", "frag"},
        // The rewrite makes log of a vec2 a call of fxLog, which has no vec2 version.
        {"log of a vec2",
         withHeader(kPulsetrailParameters,
                    framework::assembleMainText(
                        "void main() { fragColor = vec4(log(i_uv), 0.0, 1.0); }\n", {})),
         "frag"},
        {"body without an entry point",
         withHeader(kPulsetrailParameters,
                    framework::assembleMainText("vec4 effect() { return vec4(1.0); }\n", {})),
         "frag"},
    };
    for (const Text& t : broken)
        EXPECT_FALSE(glslang_check::validate(t.text, t.stage).ok) << t.name;
}

}  // namespace
