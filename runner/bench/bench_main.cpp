// pulsetrail_bench: measures what the effect costs per frame at a fixed output size, through
// plugMain as a host runs it and pass by pass, against a bare copy pass of the same size.
#include <cstdio>
#include <string>
#include <vector>

#include "runner/bench/Benchmark.h"
#include "runner/bench/BenchmarkOptions.h"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    std::string error;
    const auto options = runner::BenchmarkOptions::parse(arguments, PULSETRAIL_PLUGIN_PATH, error);
    if (!options) {
        std::fprintf(stderr, "pulsetrail_bench: %s\n%s", error.c_str(),
                     runner::BenchmarkOptions::usage(argv[0]).c_str());
        return 2;
    }
    if (options->help) {
        std::printf("%s", runner::BenchmarkOptions::usage(argv[0]).c_str());
        return 0;
    }
    return runner::Benchmark(*options).run();
}
