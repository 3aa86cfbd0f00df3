// A float RGBA picture on the CPU with the GPU's sampling rules (bilinear, clamp to edge), for
// reference computations of the programs under test.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "tests/gl/GLTestFixture.h"

namespace gltest {

class CpuImage {
public:
    CpuImage(int width, int height, Pixel fill = {0.0f, 0.0f, 0.0f, 0.0f});
    // A picture read back from a target of that size.
    CpuImage(int width, int height, std::vector<Pixel> texels);
    // Every texel from f(x, y).
    static CpuImage generate(int width, int height, const std::function<Pixel(int, int)>& f);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<Pixel>& texels() const { return texels_; }

    Pixel& at(int x, int y) { return texels_[static_cast<size_t>(y * width_ + x)]; }
    // Texel with its indices clamped to the picture.
    Pixel texel(int x, int y) const;
    // Bilinear sample at (u, v) in 0..1 with clamp-to-edge addressing.
    Pixel sample(double u, double v) const;

    // Texture coordinate of the centre of texel (x, y).
    double u(int x) const { return (x + 0.5) / width_; }
    double v(int y) const { return (y + 0.5) / height_; }

private:
    int width_, height_;
    std::vector<Pixel> texels_;
};

CpuImage readBack(const Target& target);

// `input` read at the 2 x 2 positions inside texel (x, y) of a width x height field, through the
// picture window maxU x maxV, as the mask and motion programs read it.
std::array<Pixel, 4> fieldTexelTaps(const CpuImage& input, float maxU, float maxV, int width,
                                    int height, int x, int y);

// Compares a read-back picture with the reference texel by texel; reports the first mismatches.
void expectImageNear(const std::vector<Pixel>& actual, const CpuImage& expected, float tolerance);

}  // namespace gltest
