/*
 * Turns the command line into a set of options in one pass from left to right that stops at the
 * first bad argument. Numbers go through strict readers that leave their target untouched on
 * failure, while parameter settings are kept as raw text. On failure the result is empty and the
 * reason is in the error string, which is not written otherwise.
 */
#include "runner/BenchmarkOptions.h"

#include <charconv>
#include <string_view>

namespace runner {

namespace {

// A whole number of at least `minimum`, with nothing after it.
bool readCount(std::string_view text, int minimum, int& value) {
    // Parsed into a local so that the target changes only on success. from_chars accepts neither
    // leading spaces nor a plus sign, so "+12" fails, as do "12px", which leaves characters over,
    // and a number too large for int.
    int read = 0;
    const auto [stop, status] = std::from_chars(text.data(), text.data() + text.size(), read);
    if (status != std::errc() || stop != text.data() + text.size() || read < minimum) return false;
    value = read;
    return true;
}

// "WxH" with both sides positive.
bool readSize(std::string_view text, unsigned& width, unsigned& height) {
    const std::size_t x = text.find('x');
    int w = 0, h = 0;
    // "1280x720" splits into 1280 and 720; "1280x720x2" fails because the second part has
    // characters left over. The npos test must come first: npos + 1 wraps to 0, and "720" would
    // then be read as both sides.
    if (x == std::string_view::npos || !readCount(text.substr(0, x), 1, w) ||
        !readCount(text.substr(x + 1), 1, h))
        return false;
    width = static_cast<unsigned>(w);
    height = static_cast<unsigned>(h);
    return true;
}

}  // namespace

std::optional<BenchmarkOptions> BenchmarkOptions::parse(const std::vector<std::string>& arguments,
                                                        const std::string& defaultPluginPath,
                                                        std::string& error) {
    BenchmarkOptions options;
    options.pluginPath = defaultPluginPath;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        if (option == "--help" || option == "-h") {
            // Parsing goes on, so a bad argument after this one still makes the whole call fail.
            options.help = true;
            continue;
        }
        const bool known = option == "--size" || option == "--frames" || option == "--warmup" ||
                           option == "--param" || option == "--plugin";
        // Tested before the value check, so that a stray last argument is reported as unknown and
        // not as lacking a value.
        if (!known) {
            error = "unknown argument \"" + option + "\"";
            return std::nullopt;
        }
        if (i + 1 >= arguments.size()) {
            error = option + " needs a value";
            return std::nullopt;
        }
        // Consumes the next argument as the value, even one that starts with dashes.
        const std::string& value = arguments[++i];
        bool valid = true;
        if (option == "--size") {
            valid = readSize(value, options.width, options.height);
        } else if (option == "--frames") {
            valid = readCount(value, 1, options.frames);
        } else if (option == "--warmup") {
            // Zero is accepted here, unlike for the timed frames.
            valid = readCount(value, 0, options.warmup);
        } else if (option == "--param") {
            // Repeats add up in order; for the other options the last value wins.
            options.parameters.push_back(value);
        } else {
            valid = !value.empty();
            options.pluginPath = value;
        }
        if (!valid) {
            error = "invalid value \"" + value + "\" for " + option;
            return std::nullopt;
        }
    }
    return options;
}

// The defaults are plain text here and do not follow the values the options start with.
std::string BenchmarkOptions::usage(const std::string& program) {
    return "Usage: " + program +
           " [options]\n"
           "Measures what the effect costs per frame, through plugMain and pass by pass, as\n"
           "milliseconds and as multiples of a bare full-screen copy pass of the same size.\n"
           "  --size WxH          output size in pixels (default 1280x720)\n"
           "  --frames N          timed frames per configuration and runs per pass (default 12)\n"
           "  --warmup N          untimed frames before them (default 4)\n"
           "  --param Name=Value  set a parameter by name in every configuration; options take\n"
           "                      an index or a label, e.g. --param Scope=\"Full Frame\"\n"
           "                      (repeatable)\n"
           "  --plugin PATH       plugin module to load (default the one built with this program)\n"
           "  --help              show this text\n";
}

}  // namespace runner
