/*
 * Builds the parameter table as text, one line per parameter. Type, range and default come from
 * the plugin's descriptions, while the help text is looked up by name in the effect's own table.
 */
#include "runner/render/ParameterListing.h"

#include "effect/PulsetrailParameters.h"
#include "runner/host/CommandLine.h"

namespace runner {

namespace {

std::string number(float value) {
    return shortNumber(static_cast<double>(value));
}

std::string kindOf(FFUInt32 type) {
    switch (type) {
        case ffgl::kParamBoolean:
            return "boolean";
        case ffgl::kParamEvent:
            return "event";
        case ffgl::kParamOption:
            return "option";
        case ffgl::kParamInteger:
            return "integer";
        default:
            return "number";
    }
}

}  // namespace

std::string listParameters(const std::vector<ParameterDescription>& parameters) {
    std::string table;
    for (const ParameterDescription& parameter : parameters) {
        std::string line = parameter.name + "  (" + kindOf(parameter.type) + ")  ";
        if (parameter.type == ffgl::kParamOption) {
            std::string defaultLabel;
            for (std::size_t i = 0; i < parameter.optionLabels.size(); ++i) {
                // Labels and values are read by the same index, so both lists must have the same
                // length and order.
                line += (i ? " | " : "") + parameter.optionLabels[i];
                if (parameter.optionValues[i] == parameter.defaultValue)
                    defaultLabel = parameter.optionLabels[i];
            }
            // A default that equals none of the option values has no label and is shown as a
            // number.
            line += "  default " +
                    (defaultLabel.empty() ? number(parameter.defaultValue) : defaultLabel);
        } else {
            line += number(parameter.minimum) + " to " + number(parameter.maximum) + "  default " +
                    number(parameter.defaultValue);
        }
        if (!parameter.group.empty()) line += "  [" + parameter.group + "]";
        // A parameter that the effect's table does not know simply ends its line without help.
        if (const framework::ParameterRow* row = pulsetrail::findParameter(parameter.name))
            line += "  " + std::string(row->help);
        table += line + "\n";
    }
    return table;
}

}  // namespace runner
