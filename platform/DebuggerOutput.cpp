#include "platform/DebuggerOutput.h"

#include <string>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace platform {

void writeDebuggerOutput(std::string_view line) {
#if defined(_WIN32)
    const std::string text = std::string(line) + "\n";
    OutputDebugStringA(text.c_str());
#else
    // Debuggers on other platforms read the process's own streams; nothing extra to send.
    static_cast<void>(line);
#endif
}

}  // namespace platform
