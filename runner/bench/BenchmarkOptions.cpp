/*
 * Fills a BenchmarkOptions from the command line by handing readOptions() a callback that judges
 * one option and its value at a time. The callback stores the value and answers whether the option
 * is unknown, its value invalid or both acceptable. Range rules that the measuring code depends on
 * are enforced here.
 */
#include "runner/bench/BenchmarkOptions.h"

#include "runner/host/CommandLine.h"

namespace runner {

std::optional<BenchmarkOptions> BenchmarkOptions::parse(const std::vector<std::string>& arguments,
                                                        const std::string& defaultPluginPath,
                                                        std::string& error) {
    BenchmarkOptions options;
    options.pluginPath = defaultPluginPath;
    // Tells the built-in size from sizes the user gave. The first --size replaces the default and
    // later ones are appended: 640x360 followed by 1920x1080 leaves those two, without 1280x720.
    bool sizeGiven = false;
    const auto read = [&](const std::string& option, const std::string& value) {
        bool valid = true;
        if (option == "--size") {
            // Zeroed so that the size has defined values even if parsing fails.
            OutputSize size{};
            valid = parseSize(value, size.width, size.height);
            // The push_back below always follows this, so sizes is never left empty. Benchmark
            // relies on that when it takes the first element.
            if (!sizeGiven) options.sizes.clear();
            sizeGiven = true;
            options.sizes.push_back(size);
        } else if (option == "--frames") {
            // At least one timed frame is required, because the benchmark divides by this count.
            valid = parseNumber(value, options.frames) && options.frames >= 1;
        } else if (option == "--warmup") {
            // Zero is allowed and means that timing starts with the very first frame.
            valid = parseNumber(value, options.warmup) && options.warmup >= 0;
        } else if (option == "--param") {
            options.parameters.push_back(value);
        } else if (option == "--table") {
            // An empty path is refused because Benchmark::writeTable() takes it to mean that no
            // table is wanted.
            valid = !value.empty();
            options.tablePath = value;
        } else if (option == "--plugin") {
            valid = !value.empty();
            options.pluginPath = value;
        } else {
            return OptionVerdict::Unknown;
        }
        return valid ? OptionVerdict::Accepted : OptionVerdict::Invalid;
    };
    if (!readOptions(arguments, options.help, error, read)) return std::nullopt;
    return options;
}

// The defaults quoted here repeat the member initialisers of BenchmarkOptions by hand and have to
// be kept equal to them.
std::string BenchmarkOptions::usage(const std::string& program) {
    return "Usage: " + program +
           " [options]\n"
           "Measures what the effect costs per frame, through plugMain and pass by pass, as\n"
           "milliseconds and as multiples of a bare full-screen copy pass of the same size.\n"
           "  --size WxH          output size in pixels (default 1280x720); repeat it to time\n"
           "                      whole frames at several sizes (passes at the first)\n"
           "  --frames N          timed frames per configuration and runs per pass (default 12)\n"
           "  --warmup N          untimed frames before them (default 4)\n"
           "  --param Name=Value  set a parameter by name in every configuration; options take\n"
           "                      an index or a label, e.g. --param Scope=\"Full Frame\"\n"
           "                      (repeatable)\n"
           "  --table FILE        also write the whole-frame figures as a gnuplot data file\n"
           "                      (scripts/plot-benchmark.sh draws it)\n"
           "  --plugin PATH       plugin module to load (default the one built with this program)\n"
           "  --help              show this text\n";
}

}  // namespace runner
