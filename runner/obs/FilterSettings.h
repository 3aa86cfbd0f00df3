// The filter's settings as OBS keeps them (obs_data, saved in a scene collection): one per plugin
// parameter, keyed by its name, in the parameter's own units (an option by its label), and "BPM".
#pragma once

#include <obs-module.h>

#include <vector>

#include "runner/host/LoadedPlugin.h"

namespace obsfilter {

inline constexpr const char* kBpmKey = "BPM";
inline constexpr double kDefaultBpm = 120.0;

// What the filter draws with: one effect value per parameter and the tempo.
struct EffectSettings {
    std::vector<float> values;
    float bpm = static_cast<float>(kDefaultBpm);
};

void setDefaultSettings(obs_data_t* settings, const runner::LoadedPlugin& plugin);
// Sliders for numbers over their range, lists of labels for options, each with its display name
// and what it does as the tooltip; then the tempo.
void addSettingProperties(obs_properties_t* properties, const runner::LoadedPlugin& plugin);
// The values for the effect; a number outside its range is clamped, an unknown label is the
// parameter's default.
EffectSettings readSettings(obs_data_t* settings, const runner::PluginDescription& description);

}  // namespace obsfilter
