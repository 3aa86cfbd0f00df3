/*
 * Works out on the CPU one frame of the spring and physics fields, for tests to hold the drawn
 * ones against. At each texel the motion tracked between the stored signal and the new field is
 * blended with velocity carried over from the texel and its surroundings, and the change of
 * velocity drives a damped spring. Reads come from the previous state and results go to a new one,
 * so texel order does not matter. The signal kept in the spring field is what the next frame
 * tracks against.
 */
#include "tests/gl/PhysicsReference.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "tests/gl/ShaderMath.h"

namespace gltest {

namespace {

using Vec2 = std::array<double, 2>;

// The channels are passed in because the mask field keeps the soft mask in g and the spring field
// keeps it in b; luma is in a in both.
double signal(const Pixel& p, int soft, int luma) {
    return 0.75 * p[soft] + 0.25 * p[luma];
}

// Regularised Lucas-Kanade over the 5 x 5 window around (u, v); also returns the structure trace.
Vec2 trackedVelocity(const CpuImage& field, const CpuImage& spring, double u, double v, double dt,
                     double& structure) {
    const double ex = 1.0 / field.width(), ey = 1.0 / field.height();
    const auto now = [&](double x, double y) { return signal(field.sample(x, y), 1, 3); };
    const auto before = [&](double x, double y) { return signal(spring.sample(x, y), 2, 3); };
    double sxx = 0, sxy = 0, syy = 0, sxt = 0, syt = 0;
    for (int j = -2; j <= 2; ++j) {
        for (int i = -2; i <= 2; ++i) {
            const double qx = u + i * ex * 1.5, qy = v + j * ey * 1.5;
            const double gx = (now(qx + ex, qy) - now(qx - ex, qy)) / (2.0 * ex);
            const double gy = (now(qx, qy + ey) - now(qx, qy - ey)) / (2.0 * ey);
            const double t = (now(qx, qy) - before(qx, qy)) / dt;
            const double w = std::exp(-(i * i + j * j) * 0.25);
            sxx += gx * gx * w;
            sxy += gx * gy * w;
            syy += gy * gy * w;
            sxt += gx * t * w;
            syt += gy * t * w;
        }
    }
    structure = sxx + syy;
    const double lambda = 0.02 * structure + 0.001;
    // On a flat window structure is 0, lambda 0.001 and the product 1e-6, so the divisor stays
    // above zero and the velocity comes out as 0.
    const double det = std::max((sxx + lambda) * (syy + lambda) - sxy * sxy, 1e-6);
    Vec2 vn{-((syy + lambda) * sxt - sxy * syt) / det, -((sxx + lambda) * syt - sxy * sxt) / det};
    for (double& c : vn) c = std::clamp(c, -4.0, 4.0);
    // Speeds up to 0.03 field sizes per second become zero and those from 0.09 up pass unchanged,
    // so slight noise does not count as motion.
    const double gate = smoothstep(0.03, 0.09, std::hypot(vn[0], vn[1]));
    return {vn[0] * gate, vn[1] * gate};
}

Vec2 neighbourVelocity(const CpuImage& field, const CpuImage& physics, double u, double v) {
    const double ex = 1.0 / field.width(), ey = 1.0 / field.height();
    Vec2 sum{0, 0};
    double total = 0;
    for (int k = 0; k < 8; ++k) {
        const double angle = 6.2831853 * k / 8.0;
        const double qx = u + std::cos(angle) * ex * 2.5, qy = v + std::sin(angle) * ey * 2.5;
        // The 0.3 keeps the total above zero where the mask is empty; a fully masked neighbour
        // weighs 1.3.
        const double m = 0.3 + field.sample(qx, qy)[1];
        const Pixel p = physics.sample(qx, qy);
        sum[0] += m * p[0];
        sum[1] += m * p[1];
        total += m;
    }
    return {sum[0] / total, sum[1] / total};
}

}  // namespace

PhysicsState physicsReference(const CpuImage& field, const PhysicsState& previous,
                              const PhysicsUniforms& m) {
    const int width = field.width(), height = field.height();
    PhysicsState next{CpuImage(width, height), CpuImage(width, height)};
    const double k = 101.0, damping = 2.0 * 0.35 * std::sqrt(k);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double u = field.u(x), v = field.v(y);
            const Pixel F = field.texel(x, y), P = previous.physics.texel(x, y),
                        V = previous.spring.texel(x, y);
            double structure = 0;
            const Vec2 vn = trackedVelocity(field, previous.spring, u, v, m.dt, structure);
            const double confidence = smoothstep(20.0, 200.0, structure) * m.warm;
            const Vec2 nbr = neighbourVelocity(field, previous.physics, u, v);
            const double inside = smoothstep(0.3, 0.7, F[1]);
            const double keep = std::exp(-m.dt * (4.0 + (2.25 - 4.0) * inside));
            Pixel spring{0, 0, F[1], F[3]}, physics{};
            for (int c = 0; c < 2; ++c) {
                const double carried = (nbr[c] + (P[c] - nbr[c]) * 0.35) * keep;
                // From rest, with full confidence and vn at 1, the velocity becomes 0.6.
                const double vel = (carried + (vn[c] - carried) * 0.6 * confidence) * m.warm;
                const double acc = std::clamp((vel - P[c]) / m.dt, -6.0, 6.0);
                const double sv =
                    V[c] + (-k * P[2 + c] - damping * V[c] - 3.0 * m.inertia * acc) * m.dt;
                // Uses the spring velocity just updated, not the old one; the limit applies to the
                // displacement alone, so sv is stored unclamped.
                const double d = std::clamp(P[2 + c] + sv * m.dt, -0.08, 0.08);
                spring[c] = float(sv * m.warm);
                physics[c] = float(vel);
                physics[2 + c] = float(d * m.warm);
            }
            next.spring.at(x, y) = spring;
            next.physics.at(x, y) = physics;
        }
    }
    return next;
}

}  // namespace gltest
