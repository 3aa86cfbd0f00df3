/*
 * Runs the file probes on a worker thread and hands finished results to a polling caller. Check
 * sets requested_ and wakes Work, which scans with lock_ released, stores state_ and raises
 * scans_; a later Check notices the new number and returns the state. usersLock_ serialises
 * starting and joining the worker, and is taken before lock_ where both are needed.
 */
#include "pipeline/PerfSwitch.h"

#include <utility>

#include "pipeline/PerfLogFolders.h"

namespace pipeline {

namespace {

constexpr double kScanPeriod = 3.0;
constexpr double kClockJump = 10.0;

}  // namespace

PerfSwitch::PerfSwitch(platform::EnvironmentLookup environment, Probe exists)
    : environment_(std::move(environment)), exists_(std::move(exists)) {}

PerfSwitch::~PerfSwitch() {
    const std::lock_guard<std::mutex> users(usersLock_);
    if (users_ > 0) StopWorker();
}

PerfSwitch& PerfSwitch::Process() {
    static PerfSwitch processSwitch(platform::environmentValue);
    return processSwitch;
}

void PerfSwitch::Attach() {
    const std::lock_guard<std::mutex> users(usersLock_);
    // Only the step from 0 to 1 users starts a thread; assigning to a std::thread that is still
    // joinable would terminate the process.
    if (users_++ > 0) return;
    {
        const std::lock_guard<std::mutex> lock(lock_);
        stopping_ = false;
        running_ = true;
        nextScan_ = 0.0;  // a fresh worker scans at the first check
    }
    worker_ = std::thread([this] { Work(); });
}

void PerfSwitch::Detach() {
    const std::lock_guard<std::mutex> users(usersLock_);
    if (users_ > 0 && --users_ == 0) StopWorker();
}

void PerfSwitch::StopWorker() {
    {
        const std::lock_guard<std::mutex> lock(lock_);
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

std::optional<PerfSwitch::State> PerfSwitch::Check(double now, std::uint64_t& seen) {
    const std::lock_guard<std::mutex> lock(lock_);
    // After a request at 100 the next is due at 103. If the clock drops to 50, 103 exceeds 60, so
    // a scan is asked for at once instead of 53 seconds later.
    if (now >= nextScan_ || nextScan_ > now + kClockJump) {
        nextScan_ = now + kScanPeriod;
        requested_ = true;
        wake_.notify_one();
    }
    if (scans_ == seen) return std::nullopt;
    seen = scans_;
    return state_;
}

void PerfSwitch::WaitUntilIdle() {
    std::unique_lock<std::mutex> lock(lock_);
    idle_.wait(lock, [this] { return !running_ || !(requested_ || scanning_); });
}

void PerfSwitch::Work() {
    std::unique_lock<std::mutex> lock(lock_);
    for (;;) {
        wake_.wait(lock, [this] { return requested_ || stopping_; });
        // Stopping wins over a pending request, so the join waits for at most the scan already
        // under way.
        if (stopping_) break;
        requested_ = false;
        scanning_ = true;
        lock.unlock();
        State found = Scan();
        lock.lock();
        state_ = std::move(found);
        ++scans_;
        scanning_ = false;
        idle_.notify_all();
    }
    running_ = false;
    idle_.notify_all();
}

PerfSwitch::State PerfSwitch::Scan() {
    State found{.enabled = environment_("FX_PERF").has_value(), .folder = {}};
    if (candidates_.empty()) candidates_ = perfLogFolders(environment_);
    for (const std::string& folder : candidates_)
        if (exists_(folder + "perf_on")) return {true, folder};
    if (found.enabled && !candidates_.empty()) found.folder = candidates_.front();
    return found;
}

}  // namespace pipeline
