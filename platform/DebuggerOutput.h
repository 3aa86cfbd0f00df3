// Sends a diagnostic line to an attached debugger, where the platform has such a channel.
#pragma once

#include <string_view>

namespace platform {

void writeDebuggerOutput(std::string_view line);

}  // namespace platform
