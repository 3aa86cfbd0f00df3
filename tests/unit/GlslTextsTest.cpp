// Every GLSL file of the tree and every program text the effect really compiles pass the
// reference GLSL front end; a broken text fails it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "effect/EchoPrograms.h"
#include "effect/Pulsetrail.h"
#include "framework/ShaderAssembly.h"
#include "fxbase/FXBase.h"
#include "glsl/blit_frag.h"
#include "glsl/blur_frag.h"
#include "glsl/capture_copy_frag.h"
#include "glsl/common_library.h"
#include "glsl/echo_frag.h"
#include "glsl/effect_vertex.h"
#include "glsl/fragment_header.h"
#include "glsl/fullscreen_vert.h"
#include "glsl/fx_safe_math.h"
#include "glsl/inertia_reduce_frag.h"
#include "glsl/inertia_smooth_frag.h"
#include "glsl/main_wrapper.h"
#include "glsl/mask_frag.h"
#include "glsl/mask_smooth_frag.h"
#include "glsl/motion_frag.h"
#include "glsl/motion_history_frag.h"
#include "glsl/physics_frag.h"
#include "glsl/physics_signal_frag.h"
#include "glsl/pre_wrapper.h"
#include "glsl/pulsetrail_body.h"
#include "glsl/relief_pass.h"
#include "glsl/relief_pass_header.h"
#include "glsl/relief_shading.h"
#include "glsl/stabiliser_frag.h"
#include "glsl/state_wrapper.h"
#include "pipeline/FrameworkPrograms.h"
#include "pipeline/InertiaKernel.h"
#include "pipeline/InertiaLowPass.h"
#include "sdk/ShaderText.h"
#include "tests/ParameterTable.h"
#include "tests/unit/GlslangCheck.h"

namespace {

// Names of the compiled programs that carry library fragments.
constexpr const char* kPulsetrailMain = "Pulsetrail main";
constexpr const char* kPassPre = "pass effect pre";
constexpr const char* kPassState = "pass effect state";
constexpr const char* kReliefPass = "relief pass";
constexpr const char* kInertiaReduce = "inertia reduction";
constexpr const char* kInertiaSmooth = "inertia smoothing, one tap";

// One embedded .glsl file: a complete program text of its own, or a fragment of the library that
// is only valid inside an assembled program and is checked there.
struct FixedText {
    const char* file;  // path from the source root
    std::string_view text;
    const char* stage;
    const char* assembledIn;  // nullptr for a complete text, else the program that carries it
};

const FixedText kFixedTexts[] = {
    {"sdk/effect_vertex.glsl", glsl::effect_vertex, "vert", nullptr},
    {"sdk/fragment_header.glsl", glsl::fragment_header, "frag", kPulsetrailMain},
    {"framework/fullscreen.vert.glsl", glsl::fullscreen_vert, "vert", nullptr},
    {"framework/main_wrapper.glsl", glsl::main_wrapper, "frag", kPulsetrailMain},
    {"framework/pre_wrapper.glsl", glsl::pre_wrapper, "frag", kPassPre},
    {"framework/state_wrapper.glsl", glsl::state_wrapper, "frag", kPassState},
    {"framework/relief_pass.glsl", glsl::relief_pass, "frag", kReliefPass},
    {"framework/relief_pass_header.glsl", glsl::relief_pass_header, "frag", kReliefPass},
    {"pipeline/blit.frag.glsl", glsl::blit_frag, "frag", nullptr},
    {"pipeline/blur.frag.glsl", glsl::blur_frag, "frag", nullptr},
    {"pipeline/capture_copy.frag.glsl", glsl::capture_copy_frag, "frag", nullptr},
    {"pipeline/inertia_reduce.frag.glsl", glsl::inertia_reduce_frag, "frag", kInertiaReduce},
    {"pipeline/inertia_smooth.frag.glsl", glsl::inertia_smooth_frag, "frag", kInertiaSmooth},
    {"pipeline/mask.frag.glsl", glsl::mask_frag, "frag", nullptr},
    {"pipeline/mask_smooth.frag.glsl", glsl::mask_smooth_frag, "frag", nullptr},
    {"pipeline/motion.frag.glsl", glsl::motion_frag, "frag", nullptr},
    {"pipeline/motion_history.frag.glsl", glsl::motion_history_frag, "frag", nullptr},
    {"pipeline/physics.frag.glsl", glsl::physics_frag, "frag", nullptr},
    {"pipeline/physics_signal.frag.glsl", glsl::physics_signal_frag, "frag", nullptr},
    {"pipeline/stabiliser.frag.glsl", glsl::stabiliser_frag, "frag", nullptr},
    {"shaders/common_library.glsl", glsl::common_library, "frag", kPulsetrailMain},
    {"shaders/fx_safe_math.glsl", glsl::fx_safe_math, "frag", kPulsetrailMain},
    {"shaders/relief_shading.glsl", glsl::relief_shading, "frag", kPulsetrailMain},
    {"effect/echo.frag.glsl", glsl::echo_frag, "frag", nullptr},
    {"effect/pulsetrail_body.glsl", glsl::pulsetrail_body, "frag", kPulsetrailMain},
};

// Folders whose texts are checked by a test of their own for now.
const std::set<std::string> kCheckedElsewhere = {"debris"};

// A body that uses the pre and state passes and library calls the rewrite turns into guarded ones.
constexpr const char* kPassBody = R"(
vec4 fxPre(vec2 p) { return vec4(pow(srcRGB(p), vec3(2.2)), maskAt(p)); }
vec4 fxState(vec2 p) { return stateCell(p) * pow(0.9, stateDt * 60.0) + preAt(p); }
void main() { fragColor = safePM(fxPre(i_uv / maxUV)); }
)";

// An effect of the family with the pre and state passes on.
class PassEffect : public FXBase {
public:
    PassEffect() {
        settings.prePass = true;
        settings.statePass = true;
        SetupFramework(kPassBody, 1, 0, 0);
    }
    FFResult Render(ProcessOpenGLStruct*, const ffglex::HostFrame&) override {
        return ffgl::kSuccess;
    }
};

struct ProgramText {
    std::string name;
    std::string text;
    const char* stage;
};

// The texts the effects compile, taken from constructed effects as their Init takes them.
std::vector<ProgramText> compiledPrograms() {
    const Pulsetrail pulsetrail;
    const PassEffect passes;
    std::vector<ProgramText> programs = {
        {kPulsetrailMain, pulsetrail.WithFragmentHeader(pulsetrail.GetMainText()), "frag"},
        {"Pulsetrail echo vertex", std::string(glsl::fullscreen_vert), "vert"},
        {"pass effect main", passes.WithFragmentHeader(passes.GetMainText()), "frag"},
        {kPassPre, passes.PreProgramText(), "frag"},
        {kPassState, passes.StateProgramText(), "frag"},
        {kReliefPass, framework::assembleReliefPassText(), "frag"},
        // The other side of every switch of the main wrapper and the library.
        {"Pulsetrail body without switches",
         ffglqs::withFragmentHeader(testparams::pulsetrailParameterNames(),
                                    framework::assembleMainText(glsl::pulsetrail_body, {})),
         "frag"},
        // The inertia programs with their constants; the smoothing at both ends of its range.
        {kInertiaReduce, pipeline::InertiaLowPass::ReduceText(), "frag"},
        {kInertiaSmooth, pipeline::InertiaLowPass::SmoothText(1), "frag"},
        {"inertia smoothing, most taps",
         pipeline::InertiaLowPass::SmoothText(pipeline::InertiaKernel::kMaxTaps), "frag"},
    };
    // Every variant of the echo program.
    for (const bool wholeTexelEcho : {false, true})
        for (const bool wholeTexelInput : {false, true})
            for (const bool capture : {false, true})
                programs.push_back(
                    {"Pulsetrail echo variant",
                     EchoPrograms::FragmentText({wholeTexelEcho, wholeTexelInput, capture}),
                     "frag"});
    // Every variant of the input stabiliser.
    for (const bool resampled : {false, true})
        for (const bool flagsChanges : {false, true})
            programs.push_back(
                {"input stabiliser variant",
                 pipeline::FrameworkPrograms::StabiliserText(resampled, flagsChanges), "frag"});
    // Every main variant the renderer compiles besides the full one.
    for (const framework::MainVariant& variant : pulsetrail.CompiledVariants())
        if (variant != pulsetrail.GetFullVariant())
            programs.push_back({"Pulsetrail main variant",
                                pulsetrail.WithFragmentHeader(pulsetrail.MainText(variant)),
                                "frag"});
    if (!pulsetrail.PreProgramText().empty())
        programs.push_back({"Pulsetrail pre", pulsetrail.PreProgramText(), "frag"});
    if (!pulsetrail.StateProgramText().empty())
        programs.push_back({"Pulsetrail state", pulsetrail.StateProgramText(), "frag"});
    return programs;
}

TEST(GlslTextsTest, EveryCompleteFixedTextCompiles) {
    for (const FixedText& t : kFixedTexts) {
        if (t.assembledIn != nullptr) continue;
        const glslang_check::Result result = glslang_check::validate(t.text, t.stage);
        EXPECT_TRUE(result.ok) << t.file << ":\n" << result.log;
    }
}

TEST(GlslTextsTest, EveryCompiledProgramCompiles) {
    for (const ProgramText& p : compiledPrograms()) {
        const glslang_check::Result result = glslang_check::validate(p.text, p.stage);
        EXPECT_TRUE(result.ok) << p.name << ":\n" << result.log;
    }
}

// A fragment counts as checked only if the program named for it really carries it; its first line
// survives the assembly unchanged.
TEST(GlslTextsTest, EveryFragmentIsInsideTheProgramThatChecksIt) {
    const std::vector<ProgramText> programs = compiledPrograms();
    for (const FixedText& t : kFixedTexts) {
        if (t.assembledIn == nullptr) continue;
        SCOPED_TRACE(t.file);
        const auto program =
            std::find_if(programs.begin(), programs.end(),
                         [&](const ProgramText& p) { return p.name == t.assembledIn; });
        ASSERT_NE(program, programs.end()) << t.assembledIn;
        const std::string_view firstLine = t.text.substr(0, t.text.find('\n'));
        ASSERT_FALSE(firstLine.empty());
        EXPECT_TRUE(program->text.find(firstLine) != std::string::npos)
            << t.assembledIn << " does not carry it";
    }
}

// A .glsl file added to the tree without a row above fails here.
TEST(GlslTextsTest, TheTableListsEveryGlslFileOfTheTree) {
    namespace fs = std::filesystem;
    const fs::path root = PULSETRAIL_SOURCE_DIR;
    std::set<std::string> onDisk;
    std::error_code error;
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, error);
    ASSERT_FALSE(error) << error.message();
    for (; it != fs::recursive_directory_iterator(); it.increment(error)) {
        ASSERT_FALSE(error) << error.message();
        const fs::path& path = it->path();
        const std::string name = path.filename().string();
        if (it->is_directory()) {
            // Hidden folders, build folders and folders checked elsewhere hold no texts of ours.
            const bool skipped = name.front() == '.' || fs::exists(path / "CMakeCache.txt") ||
                                 (it.depth() == 0 && kCheckedElsewhere.count(name) != 0);
            if (skipped) it.disable_recursion_pending();
            continue;
        }
        if (path.extension() == ".glsl") onDisk.insert(path.lexically_relative(root).string());
    }
    std::set<std::string> listed;
    for (const FixedText& t : kFixedTexts) listed.insert(t.file);
    for (const std::string& file : onDisk)
        EXPECT_TRUE(listed.count(file) != 0) << file << " has no row in the table";
    for (const std::string& file : listed)
        EXPECT_TRUE(onDisk.count(file) != 0) << file << " is in the table but not in the tree";
}

TEST(GlslTextsTest, BrokenTextsFail) {
    const std::vector<std::string> parameters = testparams::pulsetrailParameterNames();
    const std::vector<ProgramText> broken = {
        {"missing semicolon", std::string(glsl::echo_frag) + "float x = 1.0\n", "frag"},
        // The rewrite makes log of a vec2 a call of fxLog, which has no vec2 version.
        {"log of a vec2",
         ffglqs::withFragmentHeader(
             parameters, framework::assembleMainText(
                             "void main() { fragColor = vec4(log(i_uv), 0.0, 1.0); }\n", {})),
         "frag"},
        {"body without an entry point",
         ffglqs::withFragmentHeader(
             parameters, framework::assembleMainText("vec4 effect() { return vec4(1.0); }\n", {})),
         "frag"},
    };
    for (const ProgramText& p : broken)
        EXPECT_FALSE(glslang_check::validate(p.text, p.stage).ok) << p.name;
}

}  // namespace
