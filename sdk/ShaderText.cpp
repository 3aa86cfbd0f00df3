/*
 * Supplies effect shader sources; the header goes first because GLSL wants its version line before
 * other code, and uniforms must be declared before the effect text uses them.
 */
#include "sdk/ShaderText.h"

#include "glsl/effect_vertex.h"
#include "glsl/fragment_header.h"

namespace ffglqs {

std::string_view effectVertexText() {
    return glsl::effect_vertex;
}

std::string withFragmentHeader(const std::vector<std::string>& floatParameterNames,
                               std::string_view fragmentText) {
    std::string text(glsl::fragment_header);
    for (const std::string& name : floatParameterNames) text += "uniform float " + name + ";\n";
    text += fragmentText;
    return text;
}

}  // namespace ffglqs
