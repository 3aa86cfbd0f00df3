// One run of the benchmark program: loads the plugin as a host does, times whole frames of a few
// configurations through plugMain and every pass of a frame in this process, and prints each
// figure in milliseconds and as a multiple of a bare copy pass measured in the same run.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "runner/bench/BenchmarkOptions.h"
#include "runner/bench/GpuTimer.h"
#include "runner/bench/TimingComparison.h"
#include "runner/host/HostDriver.h"
#include "runner/host/ParameterSetting.h"
#include "runner/host/PluginDescription.h"

namespace runner {

class Benchmark {
public:
    explicit Benchmark(BenchmarkOptions options) : options_(std::move(options)) {}

    // Prints the report on the standard output and failures on the standard error; answers the
    // process exit code.
    int run();

private:
    // The settings of --param followed by `assignments`; nothing on failure, with error_.
    std::optional<std::vector<ParameterSetting>> resolve(
        const PluginDescription& plugin, const std::vector<std::string>& assignments);
    // The whole-frame table at one output size.
    bool measureFrames(const HostDriver& driver, const PluginDescription& plugin,
                       const OutputSize& output);
    // A first and a second instance in one context: time, compiles and objects made.
    bool measureStartUp(const HostDriver& driver);
    // The whole-frame figures of every size into --table, if given.
    bool writeTable() const;
    bool measurePasses(const PluginDescription& plugin);
    // The person matte's cost on the CPU at every size.
    void measurePersonMattes() const;
    // How the passes are timed: GL_TIME_ELAPSED queries where they agree with the clock.
    GpuTimer::Choice chooseTimer() const;

    struct FrameRow {
        std::string configuration;
        OutputSize size;
        TimingComparison timing;
    };

    BenchmarkOptions options_;
    std::vector<FrameRow> frameRows_;
    std::string error_;
};

}  // namespace runner
