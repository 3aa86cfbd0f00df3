// How a frei0r host's parameter values (doubles from 0 to 1) reach the effect's parameters: a range
// parameter spans its range, an option parameter takes the option nearest to value x (count - 1).
#pragma once

#include "runner/host/PluginDescription.h"

namespace frei0r {

// The value the effect gets for a frei0r value; values outside 0..1 are clamped, NaN counts as 0.
float effectValue(const runner::ParameterDescription& parameter, double frei0rValue);
// The frei0r value that selects an effect value: the inverse of effectValue, in 0..1.
double frei0rValue(const runner::ParameterDescription& parameter, float effectValue);
// What the parameter does, for the host's parameter list; empty for a name it does not know.
const char* parameterExplanation(const std::string& name);

}  // namespace frei0r
