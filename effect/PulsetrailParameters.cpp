#include "effect/PulsetrailParameters.h"

#include "framework/CommonParameterTable.h"

namespace pulsetrail {

std::vector<framework::CommonParameter> hostParameters() {
    std::vector<framework::CommonParameter> rows;
    for (const framework::ParameterRow* row : params::kRows)
        rows.push_back({row, row->defaultValue});
    // As Pulsetrail's constructor sets up the framework: its motion analysis, relief and the
    // first defaults profile.
    for (const framework::CommonParameter& common : framework::commonParameters(
             {.motion = true, .relief = true, .defaultsProfile = framework::DefaultsProfile{}}))
        rows.push_back(common);
    return rows;
}

const framework::ParameterRow* findParameter(std::string_view name) {
    for (const framework::CommonParameter& parameter : hostParameters())
        if (parameter.row->name == name) return parameter.row;
    return nullptr;
}

}  // namespace pulsetrail
