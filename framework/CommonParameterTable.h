// The parameters every effect of the family shares, registered by SetupFramework after the
// effect's own, and read by the framework through these rows. A read of a parameter the effect
// does not have gives the row's default.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "framework/EffectDescription.h"
#include "framework/ParameterRow.h"

namespace framework {

namespace params {

// In this and the label lists below, a label's position is the parameter's value, so each list has
// one entry more than its row's maximum: two labels here, maximum 1.
inline constexpr std::array<std::string_view, 2> kMotionModeLabels{"No Motion", "Motion"};
// None and Auto take values 0 and 1, so the ten materials start at 2. Water, value 5, is number 3
// among them when counted from 0.
inline constexpr std::array<std::string_view, 12> kMaterialLabels{
    "None",    "Auto",     "Fragment", "Solid",  "Leaf Paper", "Water",
    "Viscous", "Gas Fire", "Light",    "Sparks", "Sand Dust",  "Digital"};
// commonParameters sets these positions as bare numbers, 0 for Full Frame and 1 for Person, so
// reordering the labels would change the defaults.
inline constexpr std::array<std::string_view, 2> kScopeLabels{"Full Frame", "Person"};
// The same holds here: the PersonLumaKey profile picks position 1.
inline constexpr std::array<std::string_view, 2> kMaskSourceLabels{"Alpha (Mattekit)", "Luma Key"};
inline constexpr std::array<std::string_view, 4> kRenderScaleLabels{"Auto", "Full", "75%", "50%"};

// This row and the next three are registered together, only when the choice asks for motion. An
// effect without them reads the default 0 here, which is No Motion.
inline constexpr ParameterRow kMotionMode{
    .name = "Motion_Mode",
    .help = "Motion reveal: No Motion, or Motion to show the effect only where the picture moves",
    .group = ParameterGroup::Motion,
    .defaultValue = 0.0f,
    .maximum = 1.0f,
    .options = kMotionModeLabels};
inline constexpr ParameterRow kMotion{
    .name = "Motion",
    .help = "Motion reveal: how strongly places without motion show the untouched input",
    .group = ParameterGroup::Motion,
    .defaultValue = 1.0f};
inline constexpr ParameterRow kMotionSens{.name = "Motion_Sens",
                                          .help = "Motion reveal: sensitivity to motion",
                                          .group = ParameterGroup::Motion,
                                          .defaultValue = 0.6f};
// The range stops at 0.99, so the host cannot set a full 1.
inline constexpr ParameterRow kMotionDecay{
    .name = "Motion_Decay",
    .help = "Motion reveal: how long the motion history lasts",
    .group = ParameterGroup::Motion,
    .defaultValue = 0.92f,
    .maximum = 0.99f};
// Registered only when the choice asks for relief; an effect without it reads 0.
inline constexpr ParameterRow kStudio3D{
    .name = "Studio_3D",
    .help = "Lit relief, rim tube and drop shadow on the subject",
    .group = ParameterGroup::Relief,
    .defaultValue = 0.0f};
// Registered at 0.35; an effect without it reads 0, so no debris runs (debris::
// kMissingParameterValues).
inline constexpr ParameterRow kDebris{
    .name = "Debris",
    .help =
        "Debris: pieces cut from the output where the subject's outline moves fast, which "
        "fly, fall, tumble, bounce and fade; off at 0.001 or below",
    .group = ParameterGroup::Debris,
    .defaultValue = 0.35f};
// A material's collideFactor multiplies this value, so pieces of a material with factor 0 pass
// through everything even at 1.
inline constexpr ParameterRow kCollide{.name = "Collide",
                                       .help = "Debris bounces off the body and the frame sides",
                                       .group = ParameterGroup::Debris,
                                       .defaultValue = 1.0f};
// A switch on a continuous range: 0.5 itself still leaves the floor off, and the default of 1 has
// it on.
inline constexpr ParameterRow kGround{.name = "Ground",
                                      .help = "Debris bounces off the floor above 0.5",
                                      .group = ParameterGroup::Debris,
                                      .defaultValue = 1.0f};
// The default 0 is None; the maximum 11 is the last label, Digital, and has to move with the label
// list.
inline constexpr ParameterRow kMaterial{
    .name = "Material",
    .help =
        "Debris material: None, Auto or one of ten (Fragment, Solid, Leaf Paper, Water, "
        "Viscous, Gas Fire, Light, Sparks, Sand Dust, Digital)",
    .group = ParameterGroup::Debris,
    .defaultValue = 0.0f,
    .maximum = 11.0f,
    .options = kMaterialLabels};
inline constexpr ParameterRow kEdgeSmooth{
    .name = "Edge_Smooth",
    .help = "Temporal smoothing of the mask and the input's alpha edges",
    .group = ParameterGroup::Mask,
    .defaultValue = 0.8f};
// The default of 1 has the lag on from the start and leaves room to go up to 2.
inline constexpr ParameterRow kInertia{
    .name = "Inertia",
    .help = "How far the effect lags and overshoots the subject's motion",
    .group = ParameterGroup::Motion,
    .defaultValue = 1.0f,
    .maximum = 2.0f};
// Registered with the effect's defaults profile's choice; an effect without it counts as person
// scope.
inline constexpr ParameterRow kScope{.name = "Scope",
                                     .help = "Where the subject is: Full Frame or Person",
                                     .group = ParameterGroup::Mask,
                                     .defaultValue = 1.0f,
                                     .maximum = 1.0f,
                                     .options = kScopeLabels};
// Registered with the effect's defaults profile's choice.
inline constexpr ParameterRow kMaskSource{
    .name = "Mask_Source",
    .help = "How the subject is found: Alpha (Mattekit) or Luma Key",
    .group = ParameterGroup::Mask,
    .defaultValue = 0.0f,
    .maximum = 1.0f,
    .options = kMaskSourceLabels};
// Registered whatever the mask source, so the threshold is there when the host switches to Luma
// Key.
inline constexpr ParameterRow kLumaKey{.name = "Luma_Key",
                                       .help = "Luma threshold of the luma key",
                                       .group = ParameterGroup::Mask,
                                       .defaultValue = 0.12f};
// The value is a label position and not a scale factor: 2 means 75% and 3 means 50%.
inline constexpr ParameterRow kRenderScale{
    .name = "Render_Scale",
    .help = "Size of the main pass before it is scaled to the output: Auto, Full, 75% or 50%",
    .group = ParameterGroup::Render,
    .defaultValue = 0.0f,
    .maximum = 3.0f,
    .options = kRenderScaleLabels};

}  // namespace params

// Callers name the members in this order. A bool left out of such a list becomes false, which
// drops its rows.
struct CommonParameterChoice {
    bool motion;  // Motion_Mode, Motion, Motion_Sens, Motion_Decay
    bool relief;  // Studio_3D
    // Changes only the defaults of Scope and Mask_Source; it adds or removes no rows.
    DefaultsProfile defaultsProfile;
};

struct CommonParameter {
    // Not owned. It points at a constant row and is not null in the lists built from these tables;
    // findParameter relies on that.
    const ParameterRow* row;
    // Register this value and not row->defaultValue: under FullFrameAlpha, Scope has 0 here while
    // its row says 1.
    float defaultValue;  // the row's, or the defaults profile's choice
};

// The common parameters in the order the host sees them.
std::vector<CommonParameter> commonParameters(const CommonParameterChoice& choice);

}  // namespace framework
