// The OBS module pulsetrail-obs: loads the effect plugin when OBS loads the module and registers
// the video filter "pulsetrail_filter" ("Pulsetrail"). Without the plugin the filter is still
// registered and passes its source through, so scenes that use it keep loading.
#include <obs-module.h>

#include <memory>
#include <string>

#include "runner/host/LoadedPlugin.h"
#include "runner/host/PluginLocation.h"
#include "runner/obs/FilterSettings.h"
#include "runner/obs/PulsetrailFilter.h"

OBS_DECLARE_MODULE()
OBS_MODULE_USE_DEFAULT_LOCALE("pulsetrail-obs", "en-US")

namespace {

std::unique_ptr<runner::LoadedPlugin> plugin;
std::string loadError;

void logPluginMessage(const char* message) {
    blog(LOG_INFO, "[pulsetrail-obs] plugin: %s", message ? message : "");
}

// ZavPulsetrail.so beside this module (a per-user install), in the folder above (the build tree:
// obs-plugins/ beside the plugin), else in the install's lib/pulsetrail/ (the module is in
// lib/<architecture>/obs-plugins/).
std::string pluginPath() {
    return runner::locatePlugin(reinterpret_cast<const void*>(&pluginPath),
                                {"..", "../../pulsetrail"});
}

obsfilter::PulsetrailFilter* filter(void* data) {
    return static_cast<obsfilter::PulsetrailFilter*>(data);
}

obs_source_info filterInfo() {
    obs_source_info info{};
    info.id = "pulsetrail_filter";
    info.type = OBS_SOURCE_TYPE_FILTER;
    info.output_flags = OBS_SOURCE_VIDEO;
    info.get_name = [](void*) { return obs_module_text("Pulsetrail"); };
    info.create = [](obs_data_t* settings, obs_source_t* source) -> void* {
        return new obsfilter::PulsetrailFilter(source, plugin.get(), loadError, settings);
    };
    info.destroy = [](void* data) { delete filter(data); };
    info.update = [](void* data, obs_data_t* settings) { filter(data)->update(settings); };
    info.video_render = [](void* data, gs_effect_t*) { filter(data)->render(); };
    info.get_defaults = [](obs_data_t* settings) {
        if (plugin) obsfilter::setDefaultSettings(settings, *plugin);
    };
    info.get_properties = [](void*) {
        obs_properties_t* properties = obs_properties_create();
        if (plugin) obsfilter::addSettingProperties(properties, *plugin);
        return properties;
    };
    return info;
}

}  // namespace

bool obs_module_load(void) {
    auto loaded = std::make_unique<runner::LoadedPlugin>();
    if (loaded->load(pluginPath(), &logPluginMessage, loadError))
        plugin = std::move(loaded);
    else
        blog(LOG_WARNING, "[pulsetrail-obs] the effect plugin could not be loaded: %s",
             loadError.c_str());
    const obs_source_info info = filterInfo();
    obs_register_source(&info);
    return true;
}

void obs_module_unload(void) {
    plugin.reset();
}
