// The key of one variant of an effect's main program: which blocks of the main wrapper its text
// compiles in. The rules which variants a renderer compiles and which one a frame draws with sit
// here together, so that the two stay in step.
#pragma once

#include <compare>
#include <vector>

#include "framework/EffectDescription.h"

namespace framework {

struct MainVariant {
    bool inertia = false;  // the wrapper's generic inertia displacement
    bool relief = false;   // relief shading (Studio_3D)
    bool reveal = false;   // motion reveal (Motion_Mode, Motion)
    bool brand = false;    // the brand overlay
    auto operator<=>(const MainVariant&) const = default;
};

// The variant with every block the effect has: the effect's program as the SDK compiles it.
MainVariant fullVariant(const EffectDescription& description, bool frameworkMotion, bool brand);

// The variants a renderer compiles, in order. The full one comes first and is required: it is the
// SDK's effect program, whose failure fails the GL initialisation. The lean one, without relief and
// reveal, follows only when the full one has either; it is optional, and when it fails every frame
// draws with the full one, which gives the same picture.
std::vector<MainVariant> compiledVariants(const MainVariant& full);

// The values of the parameters with which the main wrapper tests its relief and reveal blocks.
struct MainSwitchValues {
    float studio3D;
    float motionMode;
    float motion;
};

// Whether a frame with these values shades relief: the main wrapper's own test of Studio_3D.
bool shadesRelief(const MainVariant& full, const MainSwitchValues& values);

// The variant a frame draws with: the lean one while the values switch both relief and reveal
// off, else the full one. A shader does not skip a branch its uniforms switch off on every GPU (a
// CPU rasteriser runs both sides), so a frame that uses neither block is cheaper without them.
MainVariant frameVariant(const MainVariant& full, const MainSwitchValues& values);

}  // namespace framework
