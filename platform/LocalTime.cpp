/*
 * Formats the current time through a fixed buffer, using the platform's conversion into a
 * caller-owned structure.
 */
#include "platform/LocalTime.h"

#include <ctime>

namespace platform {

std::string localTimeText() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#if defined(_WIN32)
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    char text[32] = {};
    // The text takes 19 characters, well within the buffer.
    const size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return std::string(text, length);
}

}  // namespace platform
