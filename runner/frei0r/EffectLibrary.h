// The effect plugin as the frei0r filter holds it: one per process, loaded through plugMain on
// first use and described the way a host learns it, shared by every filter instance.
#pragma once

#include <string>
#include <vector>

#include "runner/host/LoadedPlugin.h"

namespace frei0r {

class EffectLibrary {
public:
    ~EffectLibrary() = default;
    EffectLibrary(const EffectLibrary&) = delete;
    EffectLibrary& operator=(const EffectLibrary&) = delete;

    // The process's library, loaded when it is not, held for the host (from f0r_init or its first
    // query until f0r_deinit) or for one instance (until it is destroyed). Null with the reason in
    // `error` when the plugin cannot be found or loaded.
    static EffectLibrary* holdForHost(std::string& error);
    static EffectLibrary* holdForInstance(std::string& error);
    // End a hold; the library is unloaded once nothing holds it.
    static void endHostHold();
    static void endInstanceHold();

    const runner::HostDriver& driver() const { return plugin_.driver(); }
    const runner::PluginDescription& description() const { return plugin_.description(); }
    // The names a host shows, in parameter order.
    const std::vector<std::string>& displayNames() const { return plugin_.displayNames(); }

    // The plugin file: PULSETRAIL_FFGL_PLUGIN when set, else the first that exists, from this
    // module's folder, of ZavPulsetrail.so (both copied into one folder), ../ZavPulsetrail.so
    // (the build tree: frei0r-1/ beside the plugin) and ../pulsetrail/ZavPulsetrail.so (an
    // install: lib/frei0r-1/ and lib/pulsetrail/).
    static std::string pluginPath();

private:
    EffectLibrary() = default;
    static EffectLibrary* hold(std::string& error);
    bool load(std::string& error);

    runner::LoadedPlugin plugin_;
};

}  // namespace frei0r
