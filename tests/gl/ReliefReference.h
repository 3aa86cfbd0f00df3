// CPU computation of the relief terms (the colour-independent part of the relief shading) and of
// the lighting that turns them and a colour into the shaded pixel, with the GPU's bilinear
// clamp-to-edge sampling of the mask and physics fields.
#pragma once

#include <array>

#include "tests/gl/CpuImage.h"

namespace gltest {

struct ReliefTerms {
    std::array<double, 2> slope{};    // the body's height gradient before the relief amount
    std::array<double, 2> bodyVel{};  // the physics field's body velocity
    double ao = 1;
    std::array<double, 4> tube{};  // slope x, slope y, profile coordinate, lumps
    double shadow = 0;
    std::array<double, 2> inward{};
};

struct ReliefSetting {
    double edge, shadow;
    double aspect;  // of the output the terms are for
    double time;
};

// The terms at (u, v) over a mask field (r mask, g soft, b wide, a luma) and a physics field (rg
// body velocity).
ReliefTerms reliefTerms(const CpuImage& mask, const CpuImage& physics, double u, double v,
                        const ReliefSetting& setting);

// The premultiplied pixel the relief shading makes of the premultiplied colour `fx` with the terms;
// `source` is the premultiplied input where the tube takes its tint.
Pixel reliefShade(const Pixel& fx, const ReliefTerms& terms, const Pixel& source, double relief);

}  // namespace gltest
