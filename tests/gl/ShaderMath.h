// GLSL built-ins and the luma weights, on the CPU in double precision, for reference computations.
#pragma once

#include <algorithm>

#include "tests/gl/GLTestFixture.h"

namespace gltest {

inline double smoothstep(double edge0, double edge1, double x) {
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

// lum(c) = dot(c.rgb, (0.299, 0.587, 0.114)).
inline double luma(const Pixel& c) {
    return 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2];
}

}  // namespace gltest
