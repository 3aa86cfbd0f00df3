// Reads the process environment, and sets a variable for our own hosts' requests to the plugin. The
// system only tests switches for presence and uses values as folders for its own fixed file names.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace platform {

// The value of the variable called `name`, or nothing when it is not set.
std::optional<std::string> environmentValue(const char* name);

// Sets `name` to `value` unless it is set already.
void setEnvironmentDefault(const char* name, const char* value);

// Where variables are read from: the process environment, or a table in tests.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

}  // namespace platform
