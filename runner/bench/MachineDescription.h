// What a benchmark figure was measured on: the processor, the GL renderer and the date.
#pragma once

#include <string>

namespace runner {

struct MachineDescription {
    std::string processor;  // model name from /proc/cpuinfo, "unknown" when not found
    int logicalProcessors = 0;
    std::string glRenderer;
    std::string glVersion;
    std::string date;  // local date and time, "YYYY-MM-DD HH:MM"

    // Reads the current machine; a GL context must be current.
    static MachineDescription current();
};

}  // namespace runner
