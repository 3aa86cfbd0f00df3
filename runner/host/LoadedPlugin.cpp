/*
 * Takes a plugin from a path to a described state, with its driver and display names ready.
 */
#include "runner/host/LoadedPlugin.h"

#include "runner/host/HostClockRequest.h"

namespace runner {

bool LoadedPlugin::load(const std::string& path, FFLogFunction log, std::string& error) {
    requestHostClock();
    if (!library_.open(path)) {
        error = library_.error() + " (set PULSETRAIL_FFGL_PLUGIN to the plugin's path)";
        return false;
    }
    if (const FFSetLogCallback setLog = library_.setLogCallback()) setLog(log);
    driver_.emplace(library_.plugMain());
    description_ = driver_->loadSequence();
    if (!description_) {
        error = driver_->error();
        return false;
    }
    // A missing display name falls back to the parameter's own name, so displayNames_ matches
    // description_->parameters index for index.
    for (FFUInt32 index = 0; index < description_->parameters.size(); ++index)
        displayNames_.push_back(driver_->parameterDisplayName(nullptr, index)
                                    .value_or(description_->parameters[index].name));
    return true;
}

LoadedPlugin::~LoadedPlugin() {
    // description_ is empty after a failed load sequence, so nothing is deinitialised then. The
    // call must come before library_ unloads the module.
    if (description_) driver_->deinitialise();
}

}  // namespace runner
