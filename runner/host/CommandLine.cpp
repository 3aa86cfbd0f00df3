/*
 * Walks a program's arguments in pairs and parses the numbers and sizes among them. The walk ends
 * at the first bad argument, by which time the reader has already received the pairs before it.
 */
#include "runner/host/CommandLine.h"

#include <cstdio>

namespace runner {

bool readOptions(
    const std::vector<std::string>& arguments, bool& help, std::string& error,
    const std::function<OptionVerdict(const std::string& option, const std::string& value)>& read) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        if (option == "--help" || option == "-h") {
            help = true;
            continue;
        }
        // The reader is not asked about a last argument without a value, so even an unknown "--"
        // option is reported as needing one.
        if (i + 1 >= arguments.size()) {
            error = option.starts_with("--") ? option + " needs a value"
                                             : "unknown argument \"" + option + "\"";
            return false;
        }
        // The next argument is taken as the value whatever it looks like, even "--help".
        const std::string& value = arguments[++i];
        switch (read(option, value)) {
            case OptionVerdict::Accepted:
                break;
            case OptionVerdict::Invalid:
                error = "invalid value \"" + value + "\" for " + option;
                return false;
            case OptionVerdict::Unknown:
                error = "unknown argument \"" + option + "\"";
                return false;
        }
    }
    return true;
}

std::string shortNumber(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

bool parseSize(std::string_view text, unsigned& width, unsigned& height) {
    const std::size_t x = text.find('x');
    // "640x480x2" fails because "480x2" has text after its number. The width may already be
    // written when the height fails.
    return x != std::string_view::npos && parseNumber(text.substr(0, x), width) &&
           parseNumber(text.substr(x + 1), height) && width > 0 && height > 0;
}

}  // namespace runner
