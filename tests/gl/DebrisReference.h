// The debris simulation step of one piece on the CPU, in single precision like the GPU, for
// comparison with the simulation program's read-back state.
#pragma once

#include <array>
#include <functional>

#include "debris/MaterialPresets.h"
#include "tests/gl/GLTestFixture.h"

namespace gltest {

// The four state texels of one piece: (pos, vel), (life, grav, ang, spin), (size, sd, spawned,
// lifeS), (z, vz, tilt, tspd).
using PieceState = std::array<Pixel, 4>;

// A texture as the program samples it, at (u, v).
using Sampler = std::function<Pixel(float u, float v)>;

struct DebrisInputs {
    Sampler fx, field, phys, motion;
    bool useMotion;
    float dt, amount, inertia, seed, aspect, collide, ground;
    const debris::MaterialPreset& m;
};

// The hash of the debris programs.
float h21(float a, float b);

PieceState stepPiece(int index, const PieceState& previous, const DebrisInputs& in);

}  // namespace gltest
