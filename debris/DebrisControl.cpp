/*
 * Turns the host's raw parameter values into bounded settings, and advances the clock and the
 * per-frame seed. resolveDebrisSettings first reduces the material value to an option index, which
 * decides both whether debris is active and whose collide factor applies. The functions keep no
 * state, so the caller stores the clock and the frame counter.
 */
#include "debris/DebrisControl.h"

#include <algorithm>
#include <cmath>

#include "debris/MaterialPresets.h"
#include "framework/Size.h"

namespace debris {

namespace {

constexpr float kClockWrap = 4096.0f;
// The seed steps by 0.61803 = 61803 / 100000 of its range per frame, counted exactly in integers.
constexpr std::uint64_t kSeedPeriod = 100000;
constexpr std::uint64_t kSeedStep = 61803;
constexpr double kSeedRange = 97.0;

float finiteIn(float value, float low, float high, float fallback) {
    return std::isfinite(value) ? std::clamp(value, low, high) : fallback;
}

}  // namespace

int materialOption(float value) {
    if (!std::isfinite(value)) return kMaterialNone;
    // The inner clamp bounds the float before it becomes an integer: 300.0 turns into 12, then 11.
    return std::clamp(framework::nearest(std::clamp(value, -1.0f, 12.0f)), kMaterialNone,
                      kMaterialLast);
}

framework::Material materialOfOption(int materialOption, framework::Material autoMaterial) {
    if (materialOption == kMaterialAuto) return autoMaterial;
    return framework::materialFromNumber(materialOption - kMaterialFirstPreset);
}

DebrisSettings resolveDebrisSettings(const DebrisParameters& parameters,
                                     framework::Material autoMaterial) {
    const int option = materialOption(parameters.material);
    const float amount = finiteIn(parameters.debris, 0.0f, 1.0f, 0.0f);
    const framework::Material material = materialOfOption(option, autoMaterial);
    return {
        .active = option != kMaterialNone && amount > kAmountThreshold,
        .material = material,
        .amount = amount,
        .collide = finiteIn(parameters.collide, 0.0f, 1.0f, kMissingParameterValues.collide) *
                   materialPreset(material).collideFactor,
        .ground = finiteIn(parameters.ground, 0.0f, 1.0f, kMissingParameterValues.ground),
        .inertia = finiteIn(parameters.inertia, 0.0f, 2.0f, kMissingParameterValues.inertia),
    };
}

float advanceDebrisClock(float clock, float step) {
    // fmod keeps the sign of its first argument, so a negative sum fails the check below and
    // restarts at 0.
    const float next = std::fmod(clock + step, kClockWrap);
    // A clock that went non-finite would stay so for good; it restarts instead.
    return std::isfinite(next) && next >= 0.0f ? next : 0.0f;
}

float debrisSeed(std::uint64_t frameCounter) {
    // Reducing the counter first keeps the product below 6.2e9, far from 64-bit overflow. Frame 2
    // gives 123606, phase 23606 and a seed of about 23.9.
    const std::uint64_t phase = frameCounter % kSeedPeriod * kSeedStep % kSeedPeriod;
    return static_cast<float>(static_cast<double>(phase) / kSeedPeriod * kSeedRange + 1.0);
}

}  // namespace debris
