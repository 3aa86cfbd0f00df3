/*
 * Plain functions without shared state that work out shader arithmetic on the CPU: hashes,
 * premultiplied-alpha compositing, hue to colour and bilinear reads. Results depend on float
 * rounding, above all in the hashes, where fract keeps just the low digits, so reordering the
 * operations can change the values.
 */
#include "tests/gl/CpuShading.h"

#include <algorithm>
#include <cmath>

namespace cpu {

float fract(float x) {
    // Using floor keeps the result non-negative: -0.25 gives 0.75.
    return x - std::floor(x);
}

float smoothstep(float a, float b, float x) {
    // a must differ from b. With a > b the ramp falls: a = 1, b = 0, x = 0.25 gives t = 0.75 and a
    // result of 0.84375.
    const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

float luma(const Vec3& c) {
    return c[0] * 0.299f + c[1] * 0.587f + c[2] * 0.114f;
}

float hash11(float p) {
    p = fract(p * 0.1031f);
    p *= p + 33.33f;
    p *= p + p;
    return fract(p);
}

float hash21(float x, float y) {
    float qx = fract(x * 0.1031f), qy = fract(y * 0.1031f), qz = fract(x * 0.1031f);
    const float d = qx * (qy + 33.33f) + qy * (qz + 33.33f) + qz * (qx + 33.33f);
    qx += d;
    qy += d;
    qz += d;
    return fract((qx + qy) * qz);
}

namespace {

// Three slightly different multipliers, so the components differ even when x equals y; hash21 uses
// a single multiplier instead.
Vec3 hashSeed(float x, float y) {
    return {fract(x * 0.1031f), fract(y * 0.1030f), fract(x * 0.0973f)};
}

}  // namespace

std::array<float, 2> hash22(float x, float y) {
    auto [qx, qy, qz] = hashSeed(x, y);
    const float d = qx * (qy + 33.33f) + qy * (qz + 33.33f) + qz * (qx + 33.33f);
    qx += d;
    qy += d;
    qz += d;
    return {fract((qx + qy) * qz), fract((qx + qz) * qy)};
}

Vec3 hash32(float x, float y) {
    auto [qx, qy, qz] = hashSeed(x, y);
    // The products pair the components in another order than in hash22, so the two hashes differ
    // for the same point.
    const float d = qx * (qy + 33.33f) + qy * (qx + 33.33f) + qz * (qz + 33.33f);
    qx += d;
    qy += d;
    qz += d;
    return {fract((qx + qy) * qz), fract((qx + qz) * qy), fract((qy + qz) * qx)};
}

Vec3 straight(const Pixel& c) {
    if (c[3] <= 1e-4f) return {0, 0, 0};
    return {c[0] / c[3], c[1] / c[3], c[2] / c[3]};
}

Pixel over(const Pixel& top, const Pixel& under) {
    Pixel out{};
    // Premultiplied colours: top is added unscaled, and under is dimmed by the coverage top leaves
    // free.
    for (int i = 0; i < 4; ++i) out[i] = top[i] + under[i] * (1.0f - top[3]);
    return out;
}

Pixel safePM(const Pixel& c) {
    // Checked before clamping, because std::clamp lets a NaN through.
    for (float v : c)
        if (!std::isfinite(v)) return {0, 0, 0, 0};
    const float a = std::clamp(c[3], 0.0f, 1.0f);
    Pixel out{};
    // Premultiplied colour may not exceed its alpha: (0.9, 0.2, 0, 0.5) becomes (0.5, 0.2, 0,
    // 0.5).
    for (int i = 0; i < 3; ++i) out[i] = std::min(std::clamp(c[i], 0.0f, 1.0f), a);
    out[3] = a;
    return out;
}

Vec3 hueRGB(float h, float sat) {
    const float offsets[3] = {0.0f, 2.0f / 3.0f, 1.0f / 3.0f};
    Vec3 rgb{};
    for (int i = 0; i < 3; ++i) {
        // For h = 0 the three values of p are 3, 1 and 1, which gives pure red at sat = 1; sat = 0
        // gives white for any finite hue.
        const float p = std::fabs(fract(fract(h) + offsets[i]) * 6.0f - 3.0f);
        rgb[i] = 1.0f + (std::clamp(p - 1.0f, 0.0f, 1.0f) - 1.0f) * sat;
    }
    return rgb;
}

Pixel sampleLinear(const std::vector<Pixel>& texels, int w, int h, float u, float v) {
    const float x = u * static_cast<float>(w) - 0.5f, y = v * static_cast<float>(h) - 0.5f;
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    // Clamps both indices, so the neighbours at x0 + 1 and y0 + 1 may lie past the edge.
    auto at = [&](int i, int j) -> const Pixel& {
        return texels[static_cast<size_t>(std::clamp(j, 0, h - 1) * w + std::clamp(i, 0, w - 1))];
    };
    Pixel out{};
    for (int c = 0; c < 4; ++c) {
        const float bottom = at(x0, y0)[c] * (1 - fx) + at(x0 + 1, y0)[c] * fx;
        const float top = at(x0, y0 + 1)[c] * (1 - fx) + at(x0 + 1, y0 + 1)[c] * fx;
        out[c] = bottom * (1 - fy) + top * fy;
    }
    return out;
}

}  // namespace cpu
