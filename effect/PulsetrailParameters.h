// Pulsetrail's own parameters, registered before the framework's and read by the echo pass
// through these rows; the effect program reads them as uniforms of the same names.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "framework/CommonParameterTable.h"
#include "framework/ParameterRow.h"

namespace pulsetrail {

namespace params {

using framework::ParameterGroup;
using framework::ParameterRow;

inline constexpr ParameterRow kInterval{
    .name = "Interval",
    .help = "Frames from one capture of the live frame to the next",
    .group = ParameterGroup::Echo,
    .defaultValue = 4.0f,
    .minimum = 1.0f,
    .maximum = 30.0f};
inline constexpr ParameterRow kDecay{.name = "Decay",
                                     .help = "How much of the echo survives each capture",
                                     .group = ParameterGroup::Echo,
                                     .defaultValue = 0.88f,
                                     .maximum = 0.99f};
inline constexpr ParameterRow kHits{
    .name = "Hits",
    .help = "Share of subject cells that flash white each quarter bar",
    .group = ParameterGroup::Look,
    .defaultValue = 0.4f};
inline constexpr ParameterRow kHue{.name = "Hue",
                                   .help = "Hue of the trail tint",
                                   .group = ParameterGroup::Look,
                                   .defaultValue = 0.6f};
inline constexpr ParameterRow kTint{.name = "Tint",
                                    .help = "From the echo's own colours to its luminance in Hue",
                                    .group = ParameterGroup::Look,
                                    .defaultValue = 0.0f};
inline constexpr ParameterRow kDriftX{
    .name = "Drift_X",
    .help = "Echo travel per frame, horizontal (0.003 of the picture at 1)",
    .group = ParameterGroup::Echo,
    .defaultValue = 0.0f,
    .minimum = -1.0f};
inline constexpr ParameterRow kDriftY{
    .name = "Drift_Y",
    .help = "Echo travel per frame, vertical (0.003 of the picture at 1)",
    .group = ParameterGroup::Echo,
    .defaultValue = 0.0f,
    .minimum = -1.0f};
inline constexpr ParameterRow kZoom{
    .name = "Zoom",
    .help = "Echo growth (+) or shrink (-) per frame, about 1.2 % at the ends",
    .group = ParameterGroup::Echo,
    .defaultValue = 0.0f,
    .minimum = -1.0f};
inline constexpr ParameterRow kMix{
    .name = "Mix",
    .help = "From the untouched input to the full effect; Inertia and Studio_3D still act at 0",
    .group = ParameterGroup::Look,
    .defaultValue = 1.0f};

// In the order the host sees them.
inline constexpr std::array<const ParameterRow*, 9> kRows{
    &kInterval, &kDecay, &kHits, &kHue, &kTint, &kDriftX, &kDriftY, &kZoom, &kMix};

}  // namespace params

// Every parameter of the plugin in the order the host sees them, with the defaults it registers:
// what descriptions written ahead of time (the video editors' panels) follow.
std::vector<framework::CommonParameter> hostParameters();

// The row of the plugin's parameter called `name` (the effect's or the framework's), or null:
// where front ends that meet the plugin through plugMain find help texts and groups.
const framework::ParameterRow* findParameter(std::string_view name);

}  // namespace pulsetrail
