// CPU versions of the shader library's formulas, in single precision and the same order of
// operations, for comparing read-back pixels with what the programs should compute.
#pragma once

#include <array>
#include <vector>

#include "tests/gl/GLTestFixture.h"

namespace cpu {

using gltest::Pixel;
using Vec3 = std::array<float, 3>;

float fract(float x);
float smoothstep(float a, float b, float x);
float luma(const Vec3& c);

float hash11(float p);
float hash21(float x, float y);
std::array<float, 2> hash22(float x, float y);
Vec3 hash32(float x, float y);

// Straight colour of a premultiplied pixel; black at coverage 1e-4 or less.
Vec3 straight(const Pixel& c);
Pixel over(const Pixel& top, const Pixel& under);
Pixel safePM(const Pixel& c);
Vec3 hueRGB(float h, float sat);

// Linear filtering with clamp to edge of a w x h texture (bottom row first) at texture
// coordinates (u, v), as GL samples it.
Pixel sampleLinear(const std::vector<Pixel>& texels, int w, int h, float u, float v);

}  // namespace cpu
