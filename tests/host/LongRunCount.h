// How long a long run goes: the suite runs reduced counts, the full counts are set in the
// environment (see docs/reliability.md).
#pragma once

#include <cstdlib>

namespace hosttest {

// The positive whole number in the environment variable `name`, else `reduced`.
inline int longRunCount(const char* name, int reduced) {
    const char* text = std::getenv(name);
    const long count = text != nullptr ? std::strtol(text, nullptr, 10) : 0;
    return count > 0 && count <= 100'000'000 ? static_cast<int>(count) : reduced;
}

}  // namespace hosttest
