// The constants and switches a fixed program text is compiled with, put in front of its body.
#pragma once

#include <string>
#include <string_view>

namespace framework {

// `text` with `lines` right after its first line, the version line.
std::string afterVersionLine(std::string_view text, std::string_view lines);
// A preprocessor switch for `#if NAME`: "#define NAME 1" or "#define NAME 0", with its newline.
std::string switchLine(std::string_view name, bool on);

}  // namespace framework
