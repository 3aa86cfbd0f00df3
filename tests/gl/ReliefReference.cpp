/*
 * Computes in double precision what the relief shaders should produce, so that drawn pixels can be
 * checked against it. reliefTerms() samples the mask and physics fields around a point and gathers
 * slopes, occlusion, shadow, the tube's shape and an inward offset, none of which depend on
 * colour. reliefShade() then takes those terms with a premultiplied colour, lights the figure,
 * lays the coloured tube over it and puts the shadow beneath. The functions keep no state, so
 * points can be evaluated in any order, but the constants have to match the shader's for a
 * comparison to mean anything.
 */
#include "tests/gl/ReliefReference.h"

#include <algorithm>
#include <cmath>

#include "tests/gl/CpuShading.h"
#include "tests/gl/ShaderMath.h"

namespace gltest {

namespace {

using V3 = std::array<double, 3>;

double dot(const V3& a, const V3& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// The guarded normalize of the shaders: a zero vector points at the viewer.
V3 normalized(const V3& v) {
    const double l = std::sqrt(dot(v, v));
    return l > 1e-20 ? V3{v[0] / l, v[1] / l, v[2] / l} : V3{0, 0, 1};
}

// Keeps the base above zero, as a negative base with a fractional exponent would give NaN; zero
// yields a vanishingly small number for the positive exponents used here.
double power(double x, double y) {
    return std::pow(std::max(x, 1e-30), y);
}

// Blends the hashes of the four lattice corners around the point with smoothstep weights, so at
// whole coordinates the result is the hash of that corner itself.
double vnoise(double x, double y) {
    const double ix = std::floor(x), iy = std::floor(y);
    const double fx = x - ix, fy = y - iy;
    const double ux = fx * fx * (3 - 2 * fx), uy = fy * fy * (3 - 2 * fy);
    const auto h = [&](double dx, double dy) {
        // Corner coordinates are narrowed to float because the hash is meant to follow the GPU's
        // single-precision arithmetic; its result is sensitive to the smallest rounding.
        return static_cast<double>(
            cpu::hash21(static_cast<float>(ix + dx), static_cast<float>(iy + dy)));
    };
    const double bottom = h(0, 0) + (h(1, 0) - h(0, 0)) * ux;
    const double top = h(0, 1) + (h(1, 1) - h(0, 1)) * ux;
    return bottom + (top - bottom) * uy;
}

// Sums five octaves of vnoise, halving the weight each time. Between octaves the point is turned
// by 0.5 radians, scaled by 2.03 and shifted, so the lattices do not line up.
double fbm2(double x, double y) {
    const double c = std::cos(0.5), s = std::sin(0.5);
    double sum = 0, a = 0.5;
    for (int k = 0; k < 5; ++k) {
        sum += a * vnoise(x, y);
        // Both rotated coordinates are computed before x is overwritten, since ry still needs the
        // old x.
        const double rx = c * x - s * y, ry = s * x + c * y;
        x = rx * 2.03 + 11.7;
        y = ry * 2.03 + 11.7;
        a *= 0.5;
    }
    // The weights 0.5 + 0.25 + 0.125 + 0.0625 + 0.03125 add up to 0.96875, so dividing brings the
    // sum back to the range of a single octave.
    return sum / 0.96875;
}

// Holds only a reference, so the image must outlive it. Clamping the coordinates makes reads
// beyond a border repeat the edge.
struct Field {
    const CpuImage& image;
    Pixel at(double u, double v) const {
        return image.sample(std::clamp(u, 0.0, 1.0), std::clamp(v, 0.0, 1.0));
    }
};

std::array<double, 4> tubeShape(const Field& field, double u, double v, double ex, double ey,
                                const ReliefSetting& s) {
    const double inset = 0.35, lumpy = 0.55;
    // With the edge off, a profile of 0 gives zero coverage in tubeColour(), so no rim is drawn.
    if (s.edge <= 0.001) return {0, 0, 0, 0};
    // The tube follows the contour where the wide blur equals cb = 0.57, and hw is its half-width
    // in blur units: an edge of 0.48 gives 0.05 + 0.0672 = 0.1172.
    const double hw = 0.05 + 0.14 * s.edge, cb = 0.5 + 0.2 * inset;
    const double nz = (fbm2(7 * u * s.aspect, 7 * v + 0.1 * s.time) - 0.5) * lumpy * 1.2;
    // Without noise this is 1 on the contour, 0 at hw to either side and negative beyond; the
    // noise shifts it and so makes the outline uneven.
    const double w = 1 - std::fabs(field.at(u, v)[2] - cb) / hw + nz;
    const double tx = 1.5 * ex, ty = 1.5 * ey;
    // Central differences of the distance from the contour, 1.5 texels each way. They are positive
    // where the tube falls away towards larger u or v, so they can serve directly as the x and y
    // of a normal.
    const double wx =
        std::fabs(field.at(u + tx, v)[2] - cb) - std::fabs(field.at(u - tx, v)[2] - cb);
    const double wy =
        std::fabs(field.at(u, v + ty)[2] - cb) - std::fabs(field.at(u, v - ty)[2] - cb);
    return {wx / hw * 5, wy / hw * 5, w, nz};
}

// The tube's premultiplied colour between c0 and c1 with a white highlight, gloss 0.9.
Pixel tubeColour(const std::array<double, 4>& shape, const V3& c0, const V3& c1) {
    const double gloss = 0.9;
    // The square root turns the linear profile into a rounded one. Its inverse steepens the normal
    // towards the rim and is capped at 5, so it cannot blow up where the profile reaches 0.
    const double prof = std::sqrt(std::clamp(shape[2], 0.0, 1.0));
    const double k = 1.0 / std::max(prof, 0.2);
    const V3 n = normalized({shape[0] * k + 0.6 * shape[3], shape[1] * k + 0.6 * shape[3], 1});
    const V3 l = normalized({-0.4, 0.6, 0.7});
    const double df = std::max(dot(n, l), 0.0);
    // reflect(-L, N).z = -L.z + 2 dot(N, L) N.z
    const double rz = -l[2] + 2 * dot(n, l) * n[2];
    const double sp = power(std::max(rz, 0.0), 20 + 60 * gloss);
    const double fr = power(1 - n[2], 2);
    // Coverage fades in over the first 0.15 of the profile and multiplies the colour below, which
    // keeps the rim premultiplied.
    const double cover = smoothstep(0, 0.15, shape[2]);
    Pixel rim{};
    for (int k3 = 0; k3 < 3; ++k3) {
        const double col = (c0[k3] + (c1[k3] - c0[k3]) * df) * (0.45 + 0.7 * df) +
                           sp * (0.4 + gloss) + c1[k3] * fr * 0.35;
        rim[k3] = static_cast<float>(col * cover);
    }
    rim[3] = static_cast<float>(cover);
    return rim;
}

}  // namespace

ReliefTerms reliefTerms(const CpuImage& mask, const CpuImage& physics, double u, double v,
                        const ReliefSetting& s) {
    const Field field{mask};
    const double ex = 1.0 / mask.width(), ey = 1.0 / mask.height();
    const Pixel f = field.at(u, v);
    const Pixel x1 = field.at(u + 2 * ex, v), x0 = field.at(u - 2 * ex, v);
    const Pixel y1 = field.at(u, v + 2 * ey), y0 = field.at(u, v - 2 * ey);
    const auto body = [](const Pixel& p1, const Pixel& p0) {
        return 0.65 * (p1[2] - p0[2]) + 0.35 * (p1[1] - p0[1]);
    };
    // Luma slopes count only where the mask reaches 0.2, so detail in the background does not
    // emboss the figure.
    const double inside = f[0] >= 0.2 ? 1.0 : 0.0;
    ReliefTerms t;
    t.slope = {7.5 * body(x1, x0) + 2.2 * (x1[3] - x0[3]) * inside,
               7.5 * body(y1, y0) + 2.2 * (y1[3] - y0[3]) * inside};
    const Pixel vel = Field{physics}.at(u, v);
    t.bodyVel = {vel[0], vel[1]};
    t.ao = 0.55 + 0.45 * smoothstep(0.45, 0.92, f[2]);
    t.tube = tubeShape(field, u, v, ex, ey, s);

    // Both reads step towards smaller u and larger v, so the shadow falls the opposite way. The
    // weights sum to 0.9: inside a fully covered area a strength of 0.56 gives 0.504.
    const double sh = 0.55 * smoothstep(0.05, 0.55, field.at(u - 0.02, v + 0.032)[2]) +
                      0.35 * smoothstep(0.3, 0.6, field.at(u - 0.004, v + 0.006)[2]);
    t.shadow = std::clamp(sh * s.shadow, 0.0, 0.9);

    const double tx = 1.5 * ex, ty = 1.5 * ey;
    // Dividing by the sampled distance gives slopes per unit of uv, so fields with unequal width
    // and height still yield a consistent direction.
    const double wgx = (field.at(u + tx, v)[2] - field.at(u - tx, v)[2]) / (2 * tx);
    const double wgy = (field.at(u, v + ty)[2] - field.at(u, v - ty)[2]) / (2 * ty);
    const double length = std::hypot(wgx, wgy);
    // The offset has a fixed length of 0.015 uv towards rising blur; where the blur is flat it
    // stays zero, avoiding a division by almost nothing.
    if (length > 1e-3) t.inward = {wgx / length * 0.015, wgy / length * 0.015};
    return t;
}

Pixel reliefShade(const Pixel& fx, const ReliefTerms& t, const Pixel& source, double relief) {
    const V3 n = normalized({-t.slope[0] * relief, -t.slope[1] * relief, 1});
    const double a = fx[3];
    V3 c{0, 0, 0};
    // Lighting works on straight colour; with almost no alpha the colour stays black instead of
    // being divided by it.
    if (a > 1e-4) c = {fx[0] / a, fx[1] / a, fx[2] / a};
    const double cm = std::max({c[0], c[1], c[2]});
    const V3 hue = cm > 1e-3 ? V3{c[0] / cm, c[1] / cm, c[2] / cm} : V3{1, 1, 1};

    const double bx = t.bodyVel[0] * 1.6, by = t.bodyVel[1] * 1.6;
    // Body velocity shifts the key light against the motion before the direction is normalized
    // again.
    const V3 key = normalized({-0.45 - 0.5 * bx, 0.62 - 0.5 * by, 0.62});
    const V3 back = normalized({0.75, 0.25, -0.35});
    const V3 fill = normalized({0.5, -0.3, 0.8});
    const double dk = std::max(dot(n, key), 0.0), df = std::max(dot(n, fill), 0.0);
    // Lets the back light reach past the terminator: a dot product of 1 gives 1, and it fades to 0
    // only at -0.55.
    const double wrap = std::clamp((dot(n, back) + 0.55) / 1.55, 0.0, 1.0);
    const double fres = power(1 - std::max(n[2], 0.0), 2.5);
    const V3 half = normalized({key[0], key[1], key[2] + 1});
    const double nh = std::max(dot(n, half), 0.0);
    const double gloss = 0.95 * power(nh, 110) + 0.18 * power(nh, 14);
    const double sheen = fres * wrap * 0.9;

    const V3 keyColour = {1, 0.96, 0.9}, fillColour = {0.75, 0.85, 1};
    const V3 glossColour = {1, 0.97, 0.92}, sheenColour = {0.65, 0.8, 1};
    V3 lit{};
    for (int k = 0; k < 3; ++k) {
        const double diffuse = (keyColour[k] * dk + fillColour[k] * df * 0.28 + 0.4) * t.ao;
        const double tinted = sheenColour[k] + (hue[k] - sheenColour[k]) * 0.65;
        // The exponential curve compresses the sum of the lights so that it stays below 1: a sum
        // of 1 becomes about 0.82.
        lit[k] = 1 - std::exp(-1.7 * (c[k] * diffuse + glossColour[k] * gloss + tinted * sheen));
    }
    const double y = 0.299 * lit[0] + 0.587 * lit[1] + 0.114 * lit[2];
    // The blend from flat to lit colour is complete from a relief of about 0.91 upwards; at 0 the
    // input colour passes through unchanged.
    const double amount = std::clamp(1.1 * relief, 0.0, 1.0);
    Pixel figure{};
    for (int k = 0; k < 3; ++k) {
        const double saturated = y + 1.18 * (lit[k] - y);
        figure[k] = static_cast<float>((c[k] + (saturated - c[k]) * amount) * a);
    }
    figure[3] = static_cast<float>(a);

    const double sa = source[3];
    // The tube takes the figure's colour where alpha exceeds 0.25, else the source's straight
    // colour, else a neutral grey when the source is empty too.
    const V3 tint = a > 0.25 ? c
                             : (sa > 1e-3 ? V3{source[0] / sa, source[1] / sa, source[2] / sa}
                                          : V3{0.6, 0.6, 0.6});
    V3 c0{}, c1{};
    for (int k = 0; k < 3; ++k) {
        c0[k] = 0.3 * tint[k];
        c1[k] = 1.15 * tint[k] + 0.05;
    }
    const Pixel res = cpu::over(tubeColour(t.tube, c0, c1), figure);
    // The shadow is already weakened by the coverage of `res` before it is laid beneath it, so it
    // shows mainly where the picture is open.
    const float shadowAlpha = static_cast<float>(t.shadow) * (1.0f - res[3]);
    return cpu::over(res, {0, 0, 0, shadowAlpha});
}

}  // namespace gltest
