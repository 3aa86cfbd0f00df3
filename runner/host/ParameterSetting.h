// A parameter value asked for by name on the command line ("Name=Value"), resolved against the
// parameters the plugin reported while it was loaded.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runner/host/PluginDescription.h"

namespace runner {

struct ParameterSetting {
    FFUInt32 index = 0;
    // What the host sends with the set-parameter call.
    float value = 0.0f;

    // A range parameter takes a number within its range. An option parameter takes an option
    // index or the exact option label, and gets that option's value. Names and labels match
    // whole and case-sensitively. On failure `error` says what was wrong.
    static std::optional<ParameterSetting> resolve(
        std::string_view assignment, const std::vector<ParameterDescription>& parameters,
        std::string& error);
};

}  // namespace runner
