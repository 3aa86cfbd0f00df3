// Whether the performance log is on, and the folder it writes to. Shared by every instance of the
// process: on when FX_PERF is set or a file "perf_on" is in one of the candidate folders; the log
// then goes to the first folder holding "perf_on", else to the first candidate. The folders are
// scanned on a worker thread of the switch, at most every 3 seconds; the render thread only asks
// for a scan and picks up the last finished one, so a folder that answers slowly (a network share,
// a cloud placeholder) never holds up a frame.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/Environment.h"
#include "platform/FileAccess.h"

namespace pipeline {

class PerfSwitch {
public:
    struct State {
        bool enabled = false;
        std::string folder;  // ends in the separator; empty when there is no candidate
    };
    // Whether the file system reports an entry at a path.
    using Probe = std::function<bool(const std::string& path)>;

    // Reads FX_PERF and the candidate folders' sources through `environment` and tests for
    // "perf_on" with `exists`, both on the worker thread.
    explicit PerfSwitch(platform::EnvironmentLookup environment,
                        Probe exists = platform::fileExists);
    // Joins the worker if a user never detached.
    ~PerfSwitch();
    PerfSwitch(const PerfSwitch&) = delete;
    PerfSwitch& operator=(const PerfSwitch&) = delete;

    // The process's switch, reading the process environment and file system.
    static PerfSwitch& Process();

    // The worker runs while the switch has users: it starts with the first and is joined as the
    // last one detaches, after finishing the scan it may be in.
    void Attach();
    void Detach();

    // At steady-clock time `now` (seconds): asks the worker for a scan when the last request is 3
    // seconds old or the clock went back by more than 10 seconds; then, when a scan finished since
    // the one numbered `seen`, its state, and `seen` becomes its number. Never waits for the file
    // system.
    std::optional<State> Check(double now, std::uint64_t& seen);

    // Blocks until no scan is asked for or running (for callers that must see the result of the
    // scan they asked for).
    void WaitUntilIdle();

private:
    // With `usersLock_` held: tells the worker to stop and joins it.
    void StopWorker();
    void Work();
    State Scan();

    platform::EnvironmentLookup environment_;
    Probe exists_;
    std::vector<std::string> candidates_;  // the worker's; formed on first use, again while empty

    std::mutex usersLock_;  // attaching and detaching, which start and join the worker
    int users_ = 0;
    std::thread worker_;

    std::mutex lock_;               // everything below; never held while the file system is asked
    std::condition_variable wake_;  // a scan was asked for, or the worker is to stop
    std::condition_variable idle_;  // a scan finished, or the worker stopped
    bool running_ = false;          // the worker has started and not yet stopped
    bool requested_ = false;
    bool scanning_ = false;
    bool stopping_ = false;
    double nextScan_ = 0.0;
    State state_;
    std::uint64_t scans_ = 0;  // scans finished
};

}  // namespace pipeline
