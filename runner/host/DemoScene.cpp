#include "runner/host/DemoScene.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace runner {

namespace {

constexpr float kPi = 3.14159265f;
// Frames of one walking stride (both legs), and the figure's height as a share of the picture.
constexpr float kStrideFrames = 30.0f;
constexpr float kFigureHeight = 0.62f;

struct Vec2 {
    float x, y;
};
Vec2 operator+(Vec2 a, Vec2 b) {
    return {a.x + b.x, a.y + b.y};
}
Vec2 operator-(Vec2 a, Vec2 b) {
    return {a.x - b.x, a.y - b.y};
}
Vec2 operator*(Vec2 a, float s) {
    return {a.x * s, a.y * s};
}
float dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}

// A limb pointing down from its joint, turned by `angle` (radians, positive swings forward).
Vec2 hanging(float length, float angle) {
    return {std::sin(angle) * length, -std::cos(angle) * length};
}

// A rounded body part: the points within `radius` of the segment a-b, with a straight colour.
struct Capsule {
    Vec2 a, b;
    float radius;
    std::array<float, 3> colour;
};

struct Hit {
    float distance;  // signed distance to the part's surface, negative inside
    Vec2 normal;     // surface direction in the picture plane, length up to 1 inside the part
    std::array<float, 3> colour;
};

Hit probe(const Capsule& part, Vec2 p) {
    const Vec2 ab = part.b - part.a;
    const float lengthSquared = dot(ab, ab);
    const float t =
        lengthSquared > 0.0f ? std::clamp(dot(p - part.a, ab) / lengthSquared, 0.0f, 1.0f) : 0.0f;
    const Vec2 offset = p - (part.a + ab * t);
    const float length = std::sqrt(dot(offset, offset));
    return {length - part.radius, offset * (1.0f / part.radius), part.colour};
}

// The figure in picture units (height 1), its feet centred at `feet`, `phase` through its stride.
std::array<Capsule, 11> pose(Vec2 feet, float phase) {
    const float h = kFigureHeight;
    const float swing = std::sin(phase) * 0.45f;
    const float bob = std::abs(std::cos(phase)) * 0.012f;
    const Vec2 hip = feet + Vec2{0.0f, 0.47f * h + bob};
    const Vec2 shoulder = feet + Vec2{0.0f, 0.76f * h + bob};
    const Vec2 head = feet + Vec2{0.02f * h, 0.91f * h + bob};
    const std::array<float, 3> skin = {1.0f, 0.78f, 0.32f};
    const std::array<float, 3> shirt = {0.18f, 0.72f, 1.0f};
    const std::array<float, 3> belt = {0.3f, 1.0f, 0.62f};
    const std::array<float, 3> sleeve = {1.0f, 0.42f, 0.28f};
    const std::array<float, 3> trousers = {0.52f, 0.36f, 1.0f};

    std::array<Capsule, 11> parts{};
    std::size_t n = 0;
    for (const float side : {1.0f, -1.0f}) {
        const float leg = swing * side;
        const Vec2 knee = hip + hanging(0.24f * h, leg);
        const Vec2 foot = knee + hanging(0.23f * h, leg - std::max(0.0f, -leg) * 0.9f);
        parts[n++] = {hip, knee, 0.055f * h, trousers};
        parts[n++] = {knee, foot, 0.045f * h, trousers};
        const float arm = -swing * side;
        const Vec2 elbow = shoulder + hanging(0.17f * h, arm);
        const Vec2 hand = elbow + hanging(0.16f * h, arm + 0.5f);
        parts[n++] = {shoulder, elbow, 0.04f * h, sleeve};
        parts[n++] = {elbow, hand, 0.035f * h, skin};
    }
    parts[n++] = {hip + Vec2{0.0f, 0.08f * h}, shoulder, 0.085f * h, shirt};
    parts[n++] = {hip, hip + Vec2{0.0f, 0.06f * h}, 0.08f * h, belt};
    parts[n++] = {head, head, 0.085f * h, skin};
    return parts;
}

// Lit colour of a rounded surface: light from the upper left and the viewer.
std::array<float, 3> shade(const Hit& hit) {
    const float nx = std::clamp(hit.normal.x, -1.0f, 1.0f);
    const float ny = std::clamp(hit.normal.y, -1.0f, 1.0f);
    const float nz = std::sqrt(std::max(0.0f, 1.0f - nx * nx - ny * ny));
    const float diffuse = std::max(0.0f, -0.45f * nx + 0.5f * ny + 0.74f * nz);
    const float light = 0.35f + 0.65f * diffuse;
    const float sheen = std::pow(std::max(0.0f, diffuse), 24.0f) * 0.35f;
    std::array<float, 3> c{};
    for (std::size_t i = 0; i < 3; ++i) c[i] = std::min(1.0f, hit.colour[i] * light + sheen);
    return c;
}

std::uint8_t toByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

std::vector<std::uint8_t> DemoScene::render(int frameIndex, std::uint32_t width,
                                            std::uint32_t height) {
    std::vector<std::uint8_t> pixels(std::size_t{width} * height * 4, 0);
    if (width == 0 || height == 0) return pixels;
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const float pixel = 1.0f / static_cast<float>(height);
    const float margin = 0.25f;
    const float cycle = static_cast<float>(frameIndex % kCrossingFrames) / kCrossingFrames;
    const Vec2 feet{-margin + cycle * (aspect + 2.0f * margin), 0.12f};
    const auto parts = pose(feet, static_cast<float>(frameIndex) * 2.0f * kPi / kStrideFrames);

    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const Vec2 p{(static_cast<float>(x) + 0.5f) * pixel,
                         (static_cast<float>(y) + 0.5f) * pixel};
            Hit nearest = probe(parts[0], p);
            for (std::size_t i = 1; i < parts.size(); ++i) {
                const Hit hit = probe(parts[i], p);
                if (hit.distance < nearest.distance) nearest = hit;
            }
            // Coverage falls off over about one and a half pixels: a soft key edge.
            const float alpha = std::clamp(0.5f - nearest.distance / (1.5f * pixel), 0.0f, 1.0f);
            if (alpha <= 0.0f) continue;
            const std::array<float, 3> colour = shade(nearest);
            std::uint8_t* out = &pixels[(std::size_t{y} * width + x) * 4];
            for (std::size_t c = 0; c < 3; ++c) out[c] = toByte(colour[c] * alpha);
            out[3] = toByte(alpha);
        }
    }
    return pixels;
}

}  // namespace runner
