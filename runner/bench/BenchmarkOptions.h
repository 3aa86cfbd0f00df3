// The command line of the benchmark program.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace runner {

struct OutputSize {
    unsigned width;
    unsigned height;
};

struct BenchmarkOptions {
    // The whole frames are timed at every size, the passes at the first.
    std::vector<OutputSize> sizes = {{1280, 720}};
    // Timed frames per configuration, and timed runs per pass.
    int frames = 12;
    // Untimed frames before them: allocations, lazy compiles and warm-up of the temporal passes.
    int warmup = 4;
    // "Name=Value" texts applied to every configuration, before its own settings.
    std::vector<std::string> parameters;
    std::string pluginPath;
    // Where the whole-frame figures go as a data file for scripts/plot-benchmark.sh; none if empty.
    std::string tablePath;
    bool help = false;

    // Reads the arguments after the program name. `defaultPluginPath` is used unless --plugin is
    // given. On failure `error` names the offending argument.
    static std::optional<BenchmarkOptions> parse(const std::vector<std::string>& arguments,
                                                 const std::string& defaultPluginPath,
                                                 std::string& error);
    static std::string usage(const std::string& program);
};

}  // namespace runner
