#include "runner/render/RenderOptions.h"

#include "runner/host/CommandLine.h"

namespace runner {

std::optional<RenderOptions> RenderOptions::parse(const std::vector<std::string>& arguments,
                                                  const std::string& defaultPluginPath,
                                                  std::string& error) {
    RenderOptions options;
    options.pluginPath = defaultPluginPath;
    const auto read = [&](const std::string& option, const std::string& value) {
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
            return OptionVerdict::Unknown;
        }
        return valid ? OptionVerdict::Accepted : OptionVerdict::Invalid;
    };
    if (!readOptions(arguments, options.help, error, read)) return std::nullopt;
    return options;
}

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
