// The local date and time as the diagnostics print it.
#pragma once

#include <string>

namespace platform {

// Now in local time as "YYYY-MM-DD HH:MM:SS".
std::string localTimeText();

}  // namespace platform
