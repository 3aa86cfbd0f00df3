// Whether the performance log is on, and the folder it writes to. Shared by every instance of the
// process and refreshed at most every 3 seconds: on when FX_PERF is set or a file "perf_on" is in
// one of the candidate folders; the log then goes to the first folder holding "perf_on", else to
// the first candidate.
#pragma once

#include <string>
#include <vector>

#include "platform/Environment.h"

namespace pipeline {

class PerfSwitch {
public:
    struct State {
        bool enabled = false;
        std::string folder;  // ends in the separator; empty when there is no candidate
    };

    // Reads FX_PERF and the candidate folders' sources through `environment`.
    explicit PerfSwitch(platform::EnvironmentLookup environment);
    // The process's switch, reading the process environment.
    static PerfSwitch& Process();

    // The state at steady-clock time `now` (seconds), scanning again first when the last scan is 3
    // seconds old or the clock went back by more than its period.
    const State& Check(double now);

private:
    void Scan(double now);

    platform::EnvironmentLookup environment_;
    std::vector<std::string> candidates_;  // formed on first use, again while empty
    State state_;
    double nextScan_ = 0.0;
};

}  // namespace pipeline
