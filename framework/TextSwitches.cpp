/*
 * Builds and inserts preprocessor lines by plain string joining.
 */
#include "framework/TextSwitches.h"

namespace framework {

std::string afterVersionLine(std::string_view text, std::string_view lines) {
    // Without a newline, npos + 1 wraps to 0 and the lines go in front.
    const std::size_t split = text.find('\n') + 1;
    return std::string(text.substr(0, split)) + std::string(lines) +
           std::string(text.substr(split));
}

std::string switchLine(std::string_view name, bool on) {
    return "#define " + std::string(name) + (on ? " 1\n" : " 0\n");
}

}  // namespace framework
