// The effect plugin as a filter module holds it (the frei0r filter, the OBS filter): opened,
// loaded through plugMain in a host's order and described, then shared by every filter instance
// until it is destroyed, which deinitialises it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "runner/host/HostDriver.h"
#include "runner/host/PluginDescription.h"
#include "runner/host/PluginLibrary.h"

namespace runner {

class LoadedPlugin {
public:
    LoadedPlugin() = default;
    ~LoadedPlugin();
    LoadedPlugin(const LoadedPlugin&) = delete;
    LoadedPlugin& operator=(const LoadedPlugin&) = delete;

    // Opens the plugin at `path`, hands its log messages to `log` and runs the load sequence.
    // The effect's shader clock is asked to follow the host's time (requestHostClock), so that
    // the same frames and times give the same pictures. False with the reason
    // in `error`.
    bool load(const std::string& path, FFLogFunction log, std::string& error);

    const HostDriver& driver() const { return *driver_; }
    const PluginDescription& description() const { return *description_; }
    // The names a host shows, in parameter order.
    const std::vector<std::string>& displayNames() const { return displayNames_; }

private:
    PluginLibrary library_;
    std::optional<HostDriver> driver_;
    std::optional<PluginDescription> description_;
    std::vector<std::string> displayNames_;
};

}  // namespace runner
