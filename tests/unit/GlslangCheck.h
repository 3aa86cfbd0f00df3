// Runs the reference GLSL front end (glslangValidator) over a program text.
#pragma once

#include <string>
#include <string_view>

namespace glslang_check {

struct Result {
    bool ok;
    std::string log;
};

// stage is "vert" or "frag"; the text must be a complete program text with its version line.
Result validate(std::string_view text, std::string_view stage);

}  // namespace glslang_check
