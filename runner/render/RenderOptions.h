// The command line of the renderer program.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace runner {

struct RenderOptions {
    int frames = 90;
    unsigned width = 640;
    unsigned height = 360;
    // "Name=Value" texts, resolved against the plugin's parameters once it is loaded.
    std::vector<std::string> parameters;
    std::string outputFolder = "out";
    std::string pluginPath;
    int every = 1;
    float bpm = 120.0f;
    double fps = 30.0;
    bool help = false;

    // Reads the arguments after the program name. `defaultPluginPath` is used unless --plugin is
    // given. On failure `error` names the offending argument.
    static std::optional<RenderOptions> parse(const std::vector<std::string>& arguments,
                                              const std::string& defaultPluginPath,
                                              std::string& error);
    static std::string usage(const std::string& program);
};

}  // namespace runner
