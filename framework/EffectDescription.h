// What an effect of the family is, as the framework sees it: its fragment body, whether it has
// relief shading, the debris material "Auto" stands for, the defaults of Scope and Mask_Source,
// and whether the main wrapper applies the inertia displacement itself. Built once from the setup
// arguments; everything afterwards reads its fields.
#pragma once

#include <string>

#include "framework/Material.h"

namespace framework {

// Which options Scope and Mask_Source start on.
enum class DefaultsProfile {
    PersonAlpha,     // Scope "Person", Mask_Source "Alpha (Mattekit)"
    PersonLumaKey,   // Scope "Person", Mask_Source "Luma Key"
    FullFrameAlpha,  // Scope "Full Frame", Mask_Source "Alpha (Mattekit)"
};

struct EffectDescription {
    std::string body;  // fragment text with `void main()` reading `i_uv`
    bool relief = false;
    Material autoMaterial = Material::Fragment;
    DefaultsProfile defaultsProfile = DefaultsProfile::PersonAlpha;
    // Off when the body handles inertia itself (it names "bodyVel" or "inertia").
    bool genericInertia = true;
};

// `withRelief` non-zero switches relief on; `autoMaterial` is clamped to the ten materials;
// `defaultsProfile` 1 and 2 pick their profiles, any other value the first.
EffectDescription describeEffect(std::string body, int withRelief, int autoMaterial,
                                 int defaultsProfile);

}  // namespace framework
