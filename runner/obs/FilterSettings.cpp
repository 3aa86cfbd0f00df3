/*
 * Carries the plugin's parameters through OBS settings: it sets their defaults, builds their
 * controls and reads the stored values back as floats. Each parameter is stored under its own
 * name, an option as its label and the rest as numbers, and isOption decides the form in all three
 * functions, so they must keep sharing it. The beats per minute are kept beside them under
 * kBpmKey.
 */
#include "runner/obs/FilterSettings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "effect/PulsetrailParameters.h"
#include "sdk/FFGLTypes.h"

namespace obsfilter {

namespace {

constexpr double kMinimumBpm = 20.0;
constexpr double kMaximumBpm = 300.0;
// Slider steps per range.
constexpr double kSliderSteps = 1000.0;

bool isOption(const runner::ParameterDescription& parameter) {
    // An option parameter without values is treated as a number, which also keeps nearestLabel
    // from searching an empty list.
    return parameter.type == ffgl::kParamOption && !parameter.optionValues.empty();
}

// The label of the option whose value is nearest to `value`.
const std::string& nearestLabel(const runner::ParameterDescription& parameter, float value) {
    const auto& values = parameter.optionValues;
    // With the values 0, 0.5 and 1, a value of 0.6 lies 0.1 from the second, so its label is
    // returned. On a tie the earlier option wins.
    const auto nearest = std::min_element(values.begin(), values.end(), [&](float a, float b) {
        return std::fabs(a - value) < std::fabs(b - value);
    });
    return parameter.optionLabels[static_cast<std::size_t>(nearest - values.begin())];
}

}  // namespace

void setDefaultSettings(obs_data_t* settings, const runner::LoadedPlugin& plugin) {
    for (const runner::ParameterDescription& parameter : plugin.description().parameters) {
        // The default arrives as a float while the setting holds a label, so it is translated by
        // nearest value and need not match an option exactly.
        if (isOption(parameter))
            obs_data_set_default_string(settings, parameter.name.c_str(),
                                        nearestLabel(parameter, parameter.defaultValue).c_str());
        else
            obs_data_set_default_double(settings, parameter.name.c_str(), parameter.defaultValue);
    }
    obs_data_set_default_double(settings, kBpmKey, kDefaultBpm);
}

void addSettingProperties(obs_properties_t* properties, const runner::LoadedPlugin& plugin) {
    const auto& parameters = plugin.description().parameters;
    for (std::size_t index = 0; index < parameters.size(); ++index) {
        const runner::ParameterDescription& parameter = parameters[index];
        // displayNames follows the order of the parameters, so one index serves both.
        const char* shown = plugin.displayNames()[index].c_str();
        obs_property_t* property = nullptr;
        if (isOption(parameter)) {
            property = obs_properties_add_list(properties, parameter.name.c_str(), shown,
                                               OBS_COMBO_TYPE_LIST, OBS_COMBO_FORMAT_STRING);
            // The label is both the text shown and the string stored, which is what readSettings
            // looks up in optionLabels.
            for (const std::string& label : parameter.optionLabels)
                obs_property_list_add_string(property, label.c_str(), label.c_str());
        } else {
            // Taken in double before dividing; a range of 0 to 1 gives a step of 0.001.
            const double span = static_cast<double>(parameter.maximum) - parameter.minimum;
            property = obs_properties_add_float_slider(properties, parameter.name.c_str(), shown,
                                                       parameter.minimum, parameter.maximum,
                                                       span / kSliderSteps);
        }
        // The table's help texts are string literals, so they end in a null.
        if (const framework::ParameterRow* row = pulsetrail::findParameter(parameter.name))
            obs_property_set_long_description(property, row->help.data());
    }
    obs_property_t* bpm = obs_properties_add_float_slider(
        properties, kBpmKey, obs_module_text("BPM"), kMinimumBpm, kMaximumBpm, 0.1);
    obs_property_set_long_description(bpm, obs_module_text("BPM.Description"));
}

EffectSettings readSettings(obs_data_t* settings, const runner::PluginDescription& description) {
    EffectSettings read;
    for (const runner::ParameterDescription& parameter : description.parameters) {
        // The default stands when the stored label is unknown or the number is not finite.
        float value = parameter.defaultValue;
        if (isOption(parameter)) {
            const std::string label = obs_data_get_string(settings, parameter.name.c_str());
            const auto& labels = parameter.optionLabels;
            const auto found = std::find(labels.begin(), labels.end(), label);
            if (found != labels.end())
                value = parameter.optionValues[static_cast<std::size_t>(found - labels.begin())];
        } else {
            const double number = obs_data_get_double(settings, parameter.name.c_str());
            // clamp would let NaN through, as its comparisons are false for NaN, so finiteness is
            // tested first.
            if (std::isfinite(number))
                value =
                    static_cast<float>(std::clamp(number, static_cast<double>(parameter.minimum),
                                                  static_cast<double>(parameter.maximum)));
        }
        // Reached once for each parameter, whatever was stored, so a position in values is also
        // the parameter's index.
        read.values.push_back(value);
    }
    const double bpm = obs_data_get_double(settings, kBpmKey);
    // A stored 500 becomes 300, while NaN or infinity becomes kDefaultBpm.
    read.bpm = static_cast<float>(std::isfinite(bpm) ? std::clamp(bpm, kMinimumBpm, kMaximumBpm)
                                                     : kDefaultBpm);
    return read;
}

}  // namespace obsfilter
