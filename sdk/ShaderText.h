// The texts our quickstart layer compiles every effect program with.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ffglqs {

// The effect vertex program: position at attribute 0, texture coordinate at attribute 1, and
// i_uv = texture coordinate * maxUV.
std::string_view effectVertexText();

// The fragment header: version line, fragColor, the standard uniforms, i_uv, inputTexture and one
// `uniform float` per float-valued parameter, followed by the effect's fragment text.
std::string withFragmentHeader(const std::vector<std::string>& floatParameterNames,
                               std::string_view fragmentText);

}  // namespace ffglqs
