// The inertia low-pass's sizes and kernel: the displacement is averaged over blocks of
// kReduction x kReduction field texels, then smoothed by a Gaussian over whole reduced texels, cut
// at kRadius picture heights and folded into bilinear taps that each read two neighbouring texels.
#pragma once

#include <array>

#include "framework/Size.h"

namespace pipeline {

struct InertiaKernel {
    static constexpr int kReduction = 4;
    // Standard deviation and reach of the kernel, in picture heights.
    static constexpr double kSigma = 0.035;
    static constexpr double kRadius = 2.5 * kSigma;
    static constexpr int kMaxReach = 64;            // texels on each side of the centre
    static constexpr int kMaxTaps = kMaxReach / 2;  // bilinear taps on each side of the centre

    float centre = 1.0f;
    int taps = 0;
    std::array<float, kMaxTaps> offset{};  // texels from the centre
    std::array<float, kMaxTaps> weight{};  // for each of the two taps at +-offset
};

// The reduced field of a field of that size: every side divided by kReduction, rounded up.
framework::Size inertiaFieldSize(const framework::Size& field);
// Texels the kernel reaches on each side in a reduced field `height` texels high.
int inertiaKernelReach(int height);
// Normalised weight of the texel `distance` texels from the centre.
double inertiaKernelWeight(int distance, int height);
InertiaKernel inertiaKernel(int height);

}  // namespace pipeline
