// CPU computation of the physics program (Lucas-Kanade body velocity and the damped spring), both
// stages, with the GPU's bilinear clamp-to-edge sampling.
#pragma once

#include "tests/gl/CpuImage.h"

namespace gltest {

struct PhysicsUniforms {
    double dt = 1.0 / 60.0;
    double warm = 1.0;
    double inertia = 1.0;
};

struct PhysicsState {
    CpuImage spring;   // rg spring velocity, b soft mask, a luma
    CpuImage physics;  // rg body velocity, ba displacement
};

// One frame: `field` is the mask field (g soft mask, a luma), `previous` the state of the last
// frame. Returns what the spring and the physics outputs hold.
PhysicsState physicsReference(const CpuImage& field, const PhysicsState& previous,
                              const PhysicsUniforms& uniforms);

}  // namespace gltest
