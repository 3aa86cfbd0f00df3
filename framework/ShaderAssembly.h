// Turns an effect's fragment body into the complete fragment texts of its programs: a define block,
// the fx-safe math, then the common library, the body and a wrapper entry point with the calls of
// seven built-ins rewritten into their guarded versions. The SDK header goes in front when
// compiling.
#pragma once

#include <string>
#include <string_view>

#include "framework/MainVariant.h"

namespace framework {

// Rewrites calls of smoothstep, normalize, sqrt, pow, atan, log2 and log into fxSmoothstep ...
// fxLog. A call is the name not preceded by a letter, digit, underscore or point and followed,
// after spaces or tabs only, by an opening parenthesis.
std::string rewriteBuiltins(std::string_view text);

// The common shader library followed by the relief shading, as every program text contains it.
std::string_view commonLibraryText();

// The main effect text of one variant: the body's entry point becomes fxMainZav and its i_uv
// becomes fxUV; the variant's blocks are switched on by its define lines.
std::string assembleMainText(std::string_view body, const MainVariant& variant);

// The pre and state texts: the body's entry point becomes fxUnusedMainZav, the wrapper calls the
// effect's fxPre or fxState.
std::string assemblePreText(std::string_view body);
std::string assembleStateText(std::string_view body);

// The relief pass: a complete fragment text for the framework's full-screen vertex program that
// writes the colour-independent relief terms into three colour outputs.
std::string assembleReliefPassText();

}  // namespace framework
