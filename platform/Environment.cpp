/*
 * Wraps the C library's environment calls, telling an unset variable from an empty one.
 */
#include "platform/Environment.h"

#include <cstdlib>

namespace platform {

std::optional<std::string> environmentValue(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    // Copied because a later change to the environment may invalidate the pointer.
    return std::string(value);
}

void setEnvironmentDefault(const char* name, const char* value) {
    if (std::getenv(name) != nullptr) return;
#ifdef _WIN32
    _putenv_s(name, value);
#else
    setenv(name, value, 0);
#endif
}

}  // namespace platform
