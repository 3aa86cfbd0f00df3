/*
 * Computes the sizes and weights of a normalised Gaussian blur whose width follows the picture
 * height, so the blur looks alike at every resolution. Heights must be above zero, since the
 * deviation scales with them and is divided by.
 */
#include "pipeline/InertiaKernel.h"

#include <algorithm>
#include <cmath>

namespace pipeline {

namespace {

double gaussian(int distance, int height) {
    const double sigma = InertiaKernel::kSigma * height;
    return std::exp(-0.5 * distance * distance / (sigma * sigma));
}

int reduced(int side) {
    // Rounds up so that a partial block at the edge keeps a texel: 1080 gives 270, 1081 gives 271.
    return (side + InertiaKernel::kReduction - 1) / InertiaKernel::kReduction;
}

}  // namespace

framework::Size inertiaFieldSize(const framework::Size& field) {
    return {reduced(field.width), reduced(field.height)};
}

int inertiaKernelReach(int height) {
    const int reach = static_cast<int>(std::ceil(InertiaKernel::kRadius * height));
    // A height of 270 gives 23.625, hence 24 texels. The upper limit keeps the folded taps within
    // kMaxTaps, as 64 texels make 32 pairs.
    return std::clamp(reach, 1, InertiaKernel::kMaxReach);
}

double inertiaKernelWeight(int distance, int height) {
    const int reach = inertiaKernelReach(height);
    if (distance < -reach || distance > reach) return 0.0;
    double total = 0.0;
    for (int d = -reach; d <= reach; ++d) total += gaussian(d, height);
    return gaussian(distance, height) / total;
}

InertiaKernel inertiaKernel(int height) {
    InertiaKernel kernel;
    const int reach = inertiaKernelReach(height);
    kernel.centre = static_cast<float>(inertiaKernelWeight(0, height));
    // Texels 1 and 2, 3 and 4, ...: one tap between each pair, placed by their weights.
    for (int first = 1; first <= reach; first += 2) {
        const double a = inertiaKernelWeight(first, height);
        const double b = inertiaKernelWeight(first + 1, height);
        const std::size_t k = static_cast<std::size_t>(kernel.taps++);
        kernel.weight[k] = static_cast<float>(a + b);
        // Linear filtering here returns both texels in the ratio a to b, so one read replaces two.
        // With an odd reach the last b is 0 and the tap sits exactly on its texel.
        kernel.offset[k] = static_cast<float>(first + b / (a + b));
    }
    return kernel;
}

}  // namespace pipeline
