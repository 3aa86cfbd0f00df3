#include "pipeline/PerfSwitch.h"

#include <utility>

#include "pipeline/PerfLogFolders.h"
#include "platform/FileAccess.h"

namespace pipeline {

namespace {

constexpr double kScanPeriod = 3.0;
constexpr double kClockJump = 10.0;

}  // namespace

PerfSwitch::PerfSwitch(platform::EnvironmentLookup environment)
    : environment_(std::move(environment)) {}

PerfSwitch& PerfSwitch::Process() {
    static PerfSwitch processSwitch(platform::environmentValue);
    return processSwitch;
}

const PerfSwitch::State& PerfSwitch::Check(double now) {
    if (now >= nextScan_ || nextScan_ > now + kClockJump) Scan(now);
    return state_;
}

void PerfSwitch::Scan(double now) {
    nextScan_ = now + kScanPeriod;
    state_.enabled = environment_("FX_PERF").has_value();
    state_.folder.clear();
    if (candidates_.empty()) candidates_ = perfLogFolders(environment_);
    for (const std::string& folder : candidates_) {
        if (platform::fileExists(folder + "perf_on")) {
            state_ = {true, folder};
            return;
        }
    }
    if (state_.enabled && !candidates_.empty()) state_.folder = candidates_.front();
}

}  // namespace pipeline
