// Parameter presets: a JSON object of parameter name to value, a number for a range parameter
// and an option label (or index) for an option parameter.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "runner/host/ParameterSetting.h"
#include "runner/host/PluginDescription.h"

namespace runner {

class ParameterPreset {
public:
    // The preset's entries as "Name=Value" assignments, in the file's order. Nothing, with
    // `error`, when the file cannot be read or is not such an object.
    static std::optional<std::vector<std::string>> load(const std::string& path,
                                                        std::string& error);
    // Writes every parameter's value: the defaults with `settings` applied on top.
    static bool save(const std::string& path, const std::vector<ParameterDescription>& parameters,
                     const std::vector<ParameterSetting>& settings, std::string& error);
};

}  // namespace runner
