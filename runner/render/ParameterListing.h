// The plugin's parameters as a table for people: name, kind, range or options, default, group and
// what it does.
#pragma once

#include <string>
#include <vector>

#include "runner/host/PluginDescription.h"

namespace runner {

std::string listParameters(const std::vector<ParameterDescription>& parameters);

}  // namespace runner
