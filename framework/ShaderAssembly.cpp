/*
 * Builds shader source purely by text substitution, without parsing GLSL. The main, pre and state
 * assemblers first rename the body's entry point, because the wrapper brings the real one, then
 * hand defines, body and wrapper to assembleText; the relief pass goes there directly with an
 * empty body. assembleText puts the defines first, so that they govern the text after them, and
 * rewrites the built-in calls of library, body and wrapper in one sweep.
 */
#include "framework/ShaderAssembly.h"

#include <array>
#include <cctype>
#include <initializer_list>
#include <utility>

#include "glsl/common_library.h"
#include "glsl/fx_safe_math.h"
#include "glsl/main_wrapper.h"
#include "glsl/pre_wrapper.h"
#include "glsl/relief_pass.h"
#include "glsl/relief_pass_header.h"
#include "glsl/relief_shading.h"
#include "glsl/state_wrapper.h"

namespace framework {

namespace {

// Matched character for character: a body that spaces it differently or writes void main(void)
// keeps its own entry point.
constexpr std::string_view kEntryPoint = "void main()";

// Declarations every variant needs ahead of the library, after its own #define lines.
constexpr std::string_view kSharedDeclarations =
    "vec2 fxUV;\n"
    "vec2 fxUV0;\n"
    "uniform sampler2D revealField;\n";

std::string replaceFirst(std::string text, std::string_view from, std::string_view to) {
    const size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
    // Searching on from behind the inserted text keeps the loop finite even when the replacement
    // contains the search text.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Tells a call from part of a longer name: in inversesqrt(x) the letter before sqrt rules it out,
// and in power(x) the e after pow does.
bool isCallAt(const std::string& text, size_t at, size_t nameLength) {
    if (at > 0) {
        const unsigned char before = static_cast<unsigned char>(text[at - 1]);
        if (std::isalnum(before) || before == '_' || before == '.') return false;
    }
    size_t next = at + nameLength;
    while (next < text.size() && (text[next] == ' ' || text[next] == '\t')) ++next;
    return next < text.size() && text[next] == '(';
}

std::string rewriteCalls(std::string text, std::string_view name, std::string_view replacement) {
    size_t at = text.find(name);
    while (at != std::string::npos) {
        // A match that is no call is left alone, and the search moves on by one character.
        size_t resume = at + 1;
        if (isCallAt(text, at, name.size())) {
            text.replace(at, name.size(), replacement);
            resume = at + replacement.size();
        }
        at = text.find(name, resume);
    }
    return text;
}

std::string defineLine(std::string_view name, bool on) {
    return "#define " + std::string(name) + (on ? " 1\n" : " 0\n");
}

// Joins the pieces so that each starts on a line of its own.
std::string joinLines(std::initializer_list<std::string_view> pieces) {
    std::string text;
    for (std::string_view piece : pieces) {
        if (!text.empty() && text.back() != '\n') text += '\n';
        text += piece;
    }
    return text;
}

std::string assembleText(std::string_view defines, std::string_view body,
                         std::string_view wrapper) {
    // The safe maths stays outside the rewriting; a built-in called in there would otherwise be
    // turned into a call of its own guard, and GLSL forbids recursion.
    return std::string(defines) + std::string(glsl::fx_safe_math) +
           rewriteBuiltins(joinLines({commonLibraryText(), body, wrapper}));
}

std::string assembleSideText(std::string_view passDefine, std::string_view body,
                             std::string_view wrapper) {
    const std::string renamed =
        replaceFirst(std::string(body), kEntryPoint, "void fxUnusedMainZav()");
    return assembleText(std::string(passDefine) + std::string(kSharedDeclarations), renamed,
                        wrapper);
}

}  // namespace

std::string rewriteBuiltins(std::string_view text) {
    // The order is free: log does not match log2( because a 2 follows it, and the capital letters
    // in the replacements keep later rules from matching inside them.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kRules{{
        {"smoothstep", "fxSmoothstep"},
        {"normalize", "fxNormalize"},
        {"sqrt", "fxSqrt"},
        {"pow", "fxPow"},
        {"atan", "fxAtan"},
        {"log2", "fxLog2"},
        {"log", "fxLog"},
    }};
    std::string rewritten(text);
    for (const auto& [name, replacement] : kRules)
        rewritten = rewriteCalls(std::move(rewritten), name, replacement);
    return rewritten;
}

std::string_view commonLibraryText() {
    // Joined once, on the first call; the returned view stays valid because the static string is
    // not changed afterwards.
    static const std::string library = joinLines({glsl::common_library, glsl::relief_shading});
    return library;
}

std::string assembleMainText(std::string_view body, const MainVariant& variant) {
    std::string renamed = replaceFirst(std::string(body), kEntryPoint, "void fxMainZav()");
    // Plain substitution without word boundaries, so i_uv0 in a body turns into fxUV0.
    renamed = replaceAll(std::move(renamed), "i_uv", "fxUV");
    const std::string defines =
        defineLine("FX_GENERIC_INERTIA", variant.inertia) +
        defineLine("FX_MAKE_3D", variant.relief) + defineLine("FX_MOTION_REVEAL", variant.reveal) +
        defineLine("FX_BRAND", variant.brand) + std::string(kSharedDeclarations) +
        "uniform sampler2D inertiaField;\n";
    return assembleText(defines, renamed, glsl::main_wrapper);
}

std::string assemblePreText(std::string_view body) {
    return assembleSideText("#define FX_PRE 1\n", body, glsl::pre_wrapper);
}

std::string assembleStateText(std::string_view body) {
    return assembleSideText("#define FX_STATE 1\n", body, glsl::state_wrapper);
}

std::string assembleReliefPassText() {
    return assembleText(glsl::relief_pass_header, "", glsl::relief_pass);
}

}  // namespace framework
