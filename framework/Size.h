// Plain sizes in texels and texel steps in uv, and the rounding every size computed from a scale
// and every option index uses; shared by every layer that sizes targets or reads options.
#pragma once

#include <cmath>

namespace framework {

// The integer nearest to x, halves away from zero. The caller keeps x within int's range.
inline int nearest(double x) {
    return static_cast<int>(std::round(x));
}

struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
};

struct Texel {
    float x = 0.0f;
    float y = 0.0f;
};

}  // namespace framework
