/*
 * Turns the renderer's command line into a RenderOptions value, or into nothing plus an error
 * text. The arguments are walked as pairs of option and value, with the help flag as the one
 * option that takes no value. Numeric values go through a strict parser and then a range test, and
 * the first failure ends the walk.
 */
#include "runner/RenderOptions.h"

#include <charconv>
#include <string_view>

namespace runner {

namespace {

// from_chars skips no leading space and stops at the first character it cannot use, so the whole
// text has to be consumed: "12" passes, "12px" stops early and fails. A number too large for T
// comes back as an error status.
template <typename T>
bool parseNumber(std::string_view text, T& value) {
    const char* end = text.data() + text.size();
    const auto [stop, status] = std::from_chars(text.data(), end, value);
    return status == std::errc() && stop == end && !text.empty();
}

// Splits at the first x: "640x360" gives 640 and 360, while "640x360x2" leaves "360x2" for the
// height and fails. A zero on either side is refused.
bool parseSize(std::string_view text, unsigned& width, unsigned& height) {
    const std::size_t x = text.find('x');
    return x != std::string_view::npos && parseNumber(text.substr(0, x), width) &&
           parseNumber(text.substr(x + 1), height) && width > 0 && height > 0;
}

}  // namespace

std::optional<RenderOptions> RenderOptions::parse(const std::vector<std::string>& arguments,
                                                  const std::string& defaultPluginPath,
                                                  std::string& error) {
    RenderOptions options;
    options.pluginPath = defaultPluginPath;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        if (option == "--help" || option == "-h") {
            // Help does not end the walk, so a bad argument after it still makes the parse fail.
            options.help = true;
            continue;
        }
        if (i + 1 >= arguments.size()) {
            error = option.starts_with("--") ? option + " needs a value"
                                             : "unknown argument \"" + option + "\"";
            return std::nullopt;
        }
        // The increment consumes the value, so even one that looks like an option is taken as it
        // stands: --out --help names a folder.
        const std::string& value = arguments[++i];
        bool valid = true;
        if (option == "--frames") {
            valid = parseNumber(value, options.frames) && options.frames > 0;
        } else if (option == "--size") {
            valid = parseSize(value, options.width, options.height);
        } else if (option == "--param") {
            options.parameters.push_back(value);
        } else if (option == "--out") {
            valid = !value.empty();
            options.outputFolder = value;
        } else if (option == "--plugin") {
            options.pluginPath = value;
        } else if (option == "--every") {
            valid = parseNumber(value, options.every) && options.every > 0;
        } else if (option == "--bpm") {
            valid = parseNumber(value, options.bpm) && options.bpm > 0.0f;
        } else if (option == "--fps") {
            valid = parseNumber(value, options.fps) && options.fps > 0.0;
        } else {
            error = "unknown argument \"" + option + "\"";
            return std::nullopt;
        }
        if (!valid) {
            error = "invalid value \"" + value + "\" for " + option;
            return std::nullopt;
        }
    }
    return options;
}

// The defaults in this text are written out by hand, so a changed default has to be changed here
// too.
std::string RenderOptions::usage(const std::string& program) {
    return "Usage: " + program +
           " [options]\n"
           "Renders the effect over the built-in demo scene and writes PNG frames.\n"
           "  --frames N          frames to render (default 90)\n"
           "  --size WxH          output size in pixels (default 640x360)\n"
           "  --param Name=Value  set a parameter by name; options take an index or a label,\n"
           "                      e.g. --param Scope=\"Full Frame\" (repeatable)\n"
           "  --out DIR           folder for the frames, created if missing (default out)\n"
           "  --plugin PATH       plugin module to load (default the one built with this program)\n"
           "  --every K           write every K-th frame (default 1)\n"
           "  --bpm B             tempo sent to the plugin (default 120)\n"
           "  --fps F             frames per second of the host clock (default 30)\n"
           "  --help              show this text\n";
}

}  // namespace runner
