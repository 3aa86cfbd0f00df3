// What the parameters decide for debris in one frame, and the debris clock and seed: plain
// arithmetic, no GL.
#pragma once

#include <cstdint>

#include "framework/CommonParameterTable.h"
#include "framework/Material.h"

namespace debris {

// The raw parameter values as the host last set them; an option's value is its option index.
struct DebrisParameters {
    float debris;
    float collide;
    float ground;
    float material;
    float inertia;
};

// The values a parameter that cannot be found reads as: no debris without a Debris parameter.
inline constexpr DebrisParameters kMissingParameterValues{
    .debris = 0.0f,
    .collide = framework::params::kCollide.defaultValue,
    .ground = framework::params::kGround.defaultValue,
    .material = framework::params::kMaterial.defaultValue,
    .inertia = framework::params::kInertia.defaultValue};

// Material option indices.
inline constexpr int kMaterialNone = 0;
inline constexpr int kMaterialAuto = 1;
inline constexpr int kMaterialFirstPreset = 2;
inline constexpr int kMaterialLast = 11;

// Debris runs only above this amount.
inline constexpr float kAmountThreshold = 0.001f;

struct DebrisSettings {
    bool active;  // a material is chosen and the amount is above the threshold
    framework::Material material;
    float amount;   // Debris, 0..1
    float collide;  // Collide times the material's collide factor
    float ground;   // Ground, 0..1; the floor exists above 0.5
    float inertia;  // Inertia, 0..2
};

// The option index of a Material value: the nearest integer, halves away from zero, within the
// options; a value that is not finite reads as "None".
int materialOption(float value);

// The material of a Material option: "Auto" takes the effect's automatic material, "None" and
// anything out of range the nearest material.
framework::Material materialOfOption(int materialOption, framework::Material autoMaterial);

// Every value made finite and clamped to its range before it is used.
DebrisSettings resolveDebrisSettings(const DebrisParameters& parameters,
                                     framework::Material autoMaterial);

// The debris clock after one more step, kept within 0..4096 seconds.
float advanceDebrisClock(float clock, float step);

// The per-frame seed of the simulation from the debris frame counter: fract(counter * 0.61803),
// a well-spread sequence, scaled to 1..98. It stays that small for good, because the programs'
// hash multiplies it by hundreds in single precision and a larger seed would leave the hash few
// bits of fraction. It repeats every 100000 frames.
float debrisSeed(std::uint64_t frameCounter);

}  // namespace debris
