/*
 * Converts parameter values between the host's doubles and the effect's floats, and looks up help
 * texts. Both directions branch alike, by position in the option list if there is one and
 * otherwise linearly from minimum to maximum, so they must change together.
 */
#include "runner/frei0r/ParameterMapping.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "effect/PulsetrailParameters.h"

namespace frei0r {

namespace {

double unitInterval(double value) {
    // NaN is caught first because clamp would pass it through, and it would then reach the index
    // computation.
    return std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0);
}

}  // namespace

float effectValue(const runner::ParameterDescription& parameter, double frei0rValue) {
    const double unit = unitInterval(frei0rValue);
    const auto& options = parameter.optionValues;
    if (!options.empty()) {
        const auto last = static_cast<double>(options.size() - 1);
        // With 4 options, 0.5 gives 1.5, which lround takes away from zero to index 2.
        return options[static_cast<std::size_t>(std::lround(unit * last))];
    }
    return static_cast<float>(parameter.minimum + unit * (parameter.maximum - parameter.minimum));
}

double frei0rValue(const runner::ParameterDescription& parameter, float effectValue) {
    const auto& options = parameter.optionValues;
    if (!options.empty()) {
        if (options.size() == 1) return 0.0;
        const auto nearest =
            std::min_element(options.begin(), options.end(), [&](float a, float b) {
                return std::fabs(a - effectValue) < std::fabs(b - effectValue);
            });
        return static_cast<double>(nearest - options.begin()) /
               static_cast<double>(options.size() - 1);
    }
    const double span = static_cast<double>(parameter.maximum) - parameter.minimum;
    // A range without width would divide by zero below.
    if (!(span > 0.0)) return 0.0;
    return unitInterval((effectValue - parameter.minimum) / span);
}

const char* parameterExplanation(const std::string& name) {
    const framework::ParameterRow* row = pulsetrail::findParameter(name);
    // The table's texts are string literals, so they end in a null.
    return row != nullptr ? row->help.data() : "";
}

}  // namespace frei0r
