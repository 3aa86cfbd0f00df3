#include "effect/PulsetrailParameters.h"

#include "framework/CommonParameterTable.h"

namespace pulsetrail {

const framework::ParameterRow* findParameter(std::string_view name) {
    for (const framework::ParameterRow* row : params::kRows)
        if (row->name == name) return row;
    // Every common row, whichever an effect's description leaves out.
    for (const framework::CommonParameter& common : framework::commonParameters(
             {.motion = true, .relief = true, .defaultsProfile = framework::DefaultsProfile{}}))
        if (common.row->name == name) return common.row;
    return nullptr;
}

}  // namespace pulsetrail
