// The program-text assembly as plain text work: the built-in rewrite, the entry point and i_uv
// renaming, the define blocks and the order of the pieces.
#include <gtest/gtest.h>

#include <string>

#include "framework/ShaderAssembly.h"
#include "glsl/common_library.h"
#include "glsl/fx_safe_math.h"
#include "glsl/main_wrapper.h"
#include "glsl/pre_wrapper.h"
#include "glsl/pulsetrail_body.h"
#include "glsl/state_wrapper.h"

namespace {

using framework::assembleMainText;
using framework::assemblePreText;
using framework::assembleStateText;
using framework::MainVariant;
using framework::rewriteBuiltins;

// Both texts are string literals, so the table can hold plain pointers without owning anything.
struct RewriteCase {
    const char* text;
    const char* expected;
};

class ShaderAssemblyRewriteTest : public testing::TestWithParam<RewriteCase> {};

// Compares the whole result, so a case also fails if the rewrite changes spacing or any other
// character around the name.
TEST_P(ShaderAssemblyRewriteTest, RewritesOnlyCallsOfTheBuiltin) {
    EXPECT_EQ(rewriteBuiltins(GetParam().text), GetParam().expected);
}

// A name counts as a call when a bracket follows directly or after spaces or tabs; a line feed in
// between leaves it alone. A letter, digit, underscore or dot in front also blocks it, as in xpow,
// 2.0pow and v.pow. Names match whole, so log2 becomes fxLog2 and the sqrt inside inversesqrt
// stays. Comments are rewritten like code, and text that already has the fx names passes through
// unchanged, so a second pass does no harm.
INSTANTIATE_TEST_SUITE_P(
    Calls, ShaderAssemblyRewriteTest,
    testing::Values(
        RewriteCase{"x = pow(a, b);", "x = fxPow(a, b);"},
        RewriteCase{"x = pow (a, b) + pow\t(c, d);", "x = fxPow (a, b) + fxPow\t(c, d);"},
        RewriteCase{"x = pow\n(a, b);", "x = pow\n(a, b);"},
        RewriteCase{"my_pow(a) + v.pow(b) + xpow(c) + pow2(d) + pow;",
                    "my_pow(a) + v.pow(b) + xpow(c) + pow2(d) + pow;"},
        RewriteCase{"sqrt(x)", "fxSqrt(x)"}, RewriteCase{"y = pow", "y = pow"},
        RewriteCase{"inversesqrt(x) + sqrt(y)", "inversesqrt(x) + fxSqrt(y)"},
        RewriteCase{"log2(x) + log(y) + log (z)", "fxLog2(x) + fxLog(y) + fxLog (z)"},
        RewriteCase{"smoothstep(0.0, 1.0, normalize(v).x)",
                    "fxSmoothstep(0.0, 1.0, fxNormalize(v).x)"},
        RewriteCase{"atan(y, x) * atan(t) / 2.0pow(1)", "fxAtan(y, x) * fxAtan(t) / 2.0pow(1)"},
        RewriteCase{"-sqrt(sqrt(x))+(pow(a,b))", "-fxSqrt(fxSqrt(x))+(fxPow(a,b))"},
        RewriteCase{"// smoothstep(a) in a comment", "// fxSmoothstep(a) in a comment"},
        RewriteCase{"fxPow(a, b) + fxSqrt(c) + fxLog2(d)", "fxPow(a, b) + fxSqrt(c) + fxLog2(d)"}));

// The two renames follow different rules. The entry point changes once, so the second main stays,
// while i_uv is replaced as a bare substring, which turns hi_uv into hfxUV.
TEST(ShaderAssemblyTest, MainTextRenamesOnlyTheFirstEntryPointAndEveryIUv) {
    const std::string body =
        "vec2 hi_uv;\nvoid main() { fragColor = vec4(i_uv, 0.0, 1.0); }\nvoid main() {}\n";
    const std::string text = assembleMainText(body, {});
    EXPECT_NE(text.find("vec2 hfxUV;\nvoid fxMainZav() { fragColor = vec4(fxUV, 0.0, 1.0); }\n"
                        "void main() {}\n"),
              std::string::npos);
    // The wrapper keeps its own i_uv and its own main.
    const std::string wrapper = rewriteBuiltins(glsl::main_wrapper);
    // Compares the tail of the text with the rewritten wrapper, which shows both that the wrapper
    // comes last and that the renames meant for the body did not reach it.
    EXPECT_EQ(text.compare(text.size() - wrapper.size(), wrapper.size(), wrapper), 0);
}

TEST(ShaderAssemblyTest, MainTextIsDefinesThenSafeMathThenRewrittenLibraryBodyAndWrapper) {
    const std::string body = "void main() { fragColor = vec4(pow(i_uv.x, 2.0)); }\n";
    // The four flags are, in order, generic inertia, 3D, motion reveal and brand, as the defines
    // expected below show.
    const std::string text = assembleMainText(body, {true, true, true, false});
    // The main text declares inertiaField after revealField; the pre and state texts stop at
    // revealField.
    const std::string defines =
        "#define FX_GENERIC_INERTIA 1\n#define FX_MAKE_3D 1\n#define FX_MOTION_REVEAL 1\n"
        "#define FX_BRAND 0\nvec2 fxUV;\nvec2 fxUV0;\nuniform sampler2D revealField;\n"
        "uniform sampler2D inertiaField;\n";
    // Library, renamed body and wrapper are joined before the rewrite here, while the safe math
    // goes in front of them untouched.
    const std::string rest = rewriteBuiltins(std::string(framework::commonLibraryText()) +
                                             "void fxMainZav() { fragColor = vec4(pow(fxUV.x, "
                                             "2.0)); }\n" +
                                             std::string(glsl::main_wrapper));
    EXPECT_EQ(text, defines + std::string(glsl::fx_safe_math) + rest);
    // The body gets both changes: i_uv.x becomes fxUV.x and the pow around it becomes fxPow.
    EXPECT_NE(text.find("vec4(fxPow(fxUV.x, 2.0))"), std::string::npos);
    // The safe math is not rewritten: it calls the built-ins itself.
    EXPECT_NE(text.find("return pow(max(x, 1e-30), y);"), std::string::npos);
    // The defines that mark the pre and state texts must not appear here, not even with the value
    // 0.
    EXPECT_EQ(text.find("FX_PRE"), std::string::npos);
    EXPECT_EQ(text.find("FX_STATE"), std::string::npos);
}

// A switch that is off is still written out, as 0, so each text carries all four defines in a
// fixed order.
TEST(ShaderAssemblyTest, SwitchesSetTheirDefines) {
    struct Row {
        MainVariant variant;
        const char* defines;
    };
    // The rows cover all switches off, then each switch on in at least one row; the third row
    // turns on 3D and brand together.
    for (const Row& row : {
             Row{{},
                 "#define FX_GENERIC_INERTIA 0\n#define FX_MAKE_3D 0\n"
                 "#define FX_MOTION_REVEAL 0\n#define FX_BRAND 0\n"},
             Row{{true, false, false, false},
                 "#define FX_GENERIC_INERTIA 1\n#define FX_MAKE_3D 0\n"
                 "#define FX_MOTION_REVEAL 0\n#define FX_BRAND 0\n"},
             Row{{false, true, false, true},
                 "#define FX_GENERIC_INERTIA 0\n#define FX_MAKE_3D 1\n"
                 "#define FX_MOTION_REVEAL 0\n#define FX_BRAND 1\n"},
             Row{{false, false, true, false},
                 "#define FX_GENERIC_INERTIA 0\n#define FX_MAKE_3D 0\n"
                 "#define FX_MOTION_REVEAL 1\n#define FX_BRAND 0\n"},
         }) {
        // rfind with position 0 can match only at the very start, so a result of 0 means the text
        // begins with these defines.
        EXPECT_EQ(assembleMainText("void main() {}\n", row.variant).rfind(row.defines, 0), 0u)
            << row.defines;
    }
}

// In these two texts the body's main is renamed out of the way and i_uv keeps its name, yet
// built-in calls are still rewritten.
TEST(ShaderAssemblyTest, PreAndStateTextsKeepTheBodyUnrenamedBehindTheirOwnDefines) {
    const std::string body =
        "vec2 hi_uv;\nvoid main() { fragColor = vec4(i_uv, sqrt(2.0), 1.0); }\n"
        "vec4 fxPre(vec2 p) { return vec4(p, 0.0, 1.0); }\n";
    // Only two things differ from the body: main becomes fxUnusedMainZav and sqrt becomes fxSqrt.
    // Here hi_uv stays whole because i_uv is not replaced.
    const std::string renamed =
        "vec2 hi_uv;\nvoid fxUnusedMainZav() { fragColor = vec4(i_uv, fxSqrt(2.0), 1.0); }\n"
        "vec4 fxPre(vec2 p) { return vec4(p, 0.0, 1.0); }\n";
    struct Row {
        std::string text, define;
        std::string_view wrapper;
    };
    // Both texts share one layout and differ only in their define and their wrapper, so one loop
    // checks them. The whole text is compared, so an extra or missing piece fails too.
    for (const Row& row :
         {Row{assemblePreText(body), "#define FX_PRE 1\n", glsl::pre_wrapper},
          Row{assembleStateText(body), "#define FX_STATE 1\n", glsl::state_wrapper}}) {
        const std::string defines =
            row.define + "vec2 fxUV;\nvec2 fxUV0;\nuniform sampler2D revealField;\n";
        EXPECT_EQ(row.text, defines + std::string(glsl::fx_safe_math) +
                                rewriteBuiltins(std::string(framework::commonLibraryText())) +
                                renamed + rewriteBuiltins(row.wrapper));
    }
}

// The body ends inside a line comment. Without a line feed added after it, the first line of the
// wrapper would become part of that comment.
TEST(ShaderAssemblyTest, BodyWithoutEntryPointOrFinalLineFeedStillYieldsAWholeWrapper) {
    const std::string text = assembleMainText("float f() { return 1.0; } // no line feed", {});
    EXPECT_EQ(text.find("void fxMainZav"), std::string::npos);
    // The line feed in the expected text is the one the assembly has to add, as the body has none.
    EXPECT_NE(text.find("// no line feed\n" + rewriteBuiltins(glsl::main_wrapper)),
              std::string::npos);
}

TEST(ShaderAssemblyTest, CommonLibraryStartsWithTheFamilyBannerAndEndsWithRelief) {
    const std::string_view library = framework::commonLibraryText();
    // The library text starts with common_library itself, and the next check pins the banner as
    // its first line.
    EXPECT_EQ(library.rfind(glsl::common_library, 0), 0u);
    EXPECT_EQ(library.rfind("// ZavFX common shader library\n", 0), 0u);
    EXPECT_NE(library.find("vec4 make3DPM("), std::string_view::npos);
}

// The rewrite must return this body unchanged, which means it has no call the rewrite would
// replace.
TEST(ShaderAssemblyTest, PulsetrailBodyKeepsGenericInertiaAndNeedsNoRewrite) {
    const std::string_view body = glsl::pulsetrail_body;
    EXPECT_EQ(body.find("bodyVel"), std::string_view::npos);
    EXPECT_EQ(body.find("inertia"), std::string_view::npos);
    EXPECT_EQ(rewriteBuiltins(body), body);
    // The first and the last match are at the same position, so there is no second main that the
    // entry point renaming would leave behind.
    EXPECT_EQ(body.find("void main()"), body.rfind("void main()"));
}

}  // namespace
