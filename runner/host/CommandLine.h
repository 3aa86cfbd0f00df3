// The shared shape of our programs' command lines: "--help" alone, every other option followed by
// its value, each pair handed to the program's own reader.
#pragma once

#include <charconv>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace runner {

enum class OptionVerdict { Accepted, Invalid, Unknown };

// Walks the arguments; `help` is set by "--help" or "-h". False with `error` naming the argument
// when an option is unknown, lacks its value or has an invalid one.
bool readOptions(
    const std::vector<std::string>& arguments, bool& help, std::string& error,
    const std::function<OptionVerdict(const std::string& option, const std::string& value)>& read);

// A whole number or decimal with nothing after it.
template <typename T>
bool parseNumber(std::string_view text, T& value) {
    const char* end = text.data() + text.size();
    const auto [stop, status] = std::from_chars(text.data(), end, value);
    return status == std::errc() && stop == end && !text.empty();
}

// The number as printf's %g writes it: 0.99 rather than 0.990000.
std::string shortNumber(double value);

// "WxH" with both sides positive.
bool parseSize(std::string_view text, unsigned& width, unsigned& height);

}  // namespace runner
