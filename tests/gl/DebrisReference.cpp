/*
 * Advances one debris piece by one time step on the CPU, from four pixels of state to four new
 * ones in the same layout. A live piece goes through drag, collision with the body, ground and
 * side walls, then ageing; a dead one may be respawned on the body's contour. Randomness comes
 * from h21 on the piece index and the seed, so equal inputs give equal results. Positions are in
 * picture units with y up, and x is scaled by the aspect ratio wherever lengths or directions
 * matter.
 */
#include "tests/gl/DebrisReference.h"

#include <algorithm>
#include <cmath>

namespace gltest {

namespace {

struct V2 {
    float x, y;
};
V2 operator+(V2 a, V2 b) {
    return {a.x + b.x, a.y + b.y};
}
V2 operator-(V2 a, V2 b) {
    return {a.x - b.x, a.y - b.y};
}
V2 operator*(V2 a, float s) {
    return {a.x * s, a.y * s};
}
V2 operator*(V2 a, V2 b) {
    return {a.x * b.x, a.y * b.y};
}
float dot(V2 a, V2 b) {
    return a.x * b.x + a.y * b.y;
}
float length(V2 a) {
    return std::sqrt(dot(a, a));
}

float fract(float x) {
    return x - std::floor(x);
}
float smoothstepf(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}
float mixf(float a, float b, float t) {
    return a + (b - a) * t;
}

constexpr float kBodyGain = 1.6f;
constexpr float kPi = 3.14159f;

}  // namespace

// The order of the arguments matters, since a and b have different multipliers; callers swap or
// shift them to get separate draws from one index and seed.
float h21(float a, float b) {
    float px = fract(a * 123.34f), py = fract(b * 456.21f);
    const float d = px * (px + 45.32f) + py * (py + 45.32f);
    px += d;
    py += d;
    return fract(px * py);
}

PieceState stepPiece(int index, const PieceState& s, const DebrisInputs& in) {
    const debris::MaterialPreset& m = in.m;
    const float fi = static_cast<float>(index);
    auto wide = [&](V2 p) { return in.field(p.x, p.y)[2]; };
    // A raw central difference, not divided by the 0.008 it spans; the 1e-6 and 1e-5 thresholds
    // below apply to values on this scale.
    auto gradient = [&](V2 p) {
        const float d = 0.004f;
        return V2{wide(p + V2{d, 0}) - wide(p - V2{d, 0}), wide(p + V2{0, d}) - wide(p - V2{0, d})};
    };
    auto body = [&](V2 p) {
        const Pixel v = in.phys(p.x, p.y);
        return V2{v[0] * kBodyGain, v[1] * kBodyGain};
    };

    V2 pos{s[0][0], s[0][1]}, vel{s[0][2], s[0][3]};
    float life = s[1][0], grav = s[1][1], ang = s[1][2], spin = s[1][3];
    float size = s[2][0], sd = s[2][1], spawned = 0.0f;
    // A stored factor of 0.1 or less, such as zeroed state, counts as 1, which keeps the division
    // in the ageing step away from zero.
    float lifeS = s[2][3] > 0.1f ? s[2][3] : 1.0f;
    float z = s[3][0], vz = s[3][1], tilt = s[3][2], tspd = s[3][3];

    if (life > 0.0f) {
        const float sizeMid = 0.5f * (m.sizeMin + m.sizeMax);
        // Larger pieces take longer to follow the air: twice the middle size doubles tau, within
        // 0.35 to 2.8 times.
        const float tau = m.tau * std::clamp(size / std::max(sizeMid, 1e-4f), 0.35f, 2.8f);
        const float k = std::exp(-in.dt / tau);
        // Terminal velocity under gravity and drag. Velocity and position below use the exact
        // solution over dt, so a long step cannot overshoot it.
        const V2 gv = V2{0.0f, -grav} * tau;
        const V2 vprev = vel;
        vel = gv + (vprev - gv) * k;
        // Random kick scaled by the square root of dt, as for a random walk. The position update
        // uses vprev, so the kick moves the piece from the next step on.
        vel = vel + (V2{h21(fi, in.seed), h21(in.seed, fi + 5.0f)} - V2{0.5f, 0.5f}) * m.turb *
                        V2{1.0f / in.aspect, 1.0f} * std::sqrt(in.dt) * 4.0f;
        pos = pos + gv * in.dt + (vprev - gv) * tau * (1.0f - k);

        // Age in the units of dt, without the piece's own lifeS. New pieces start near the contour
        // and skip body collision until 0.08.
        const float age = (1.0f - life) * m.life;
        if (in.collide > 0.0f && age > 0.08f && std::fabs(z) < 0.28f) {
            const Pixel fc = in.field(pos.x, pos.y);
            const V2 gn = gradient(pos);
            const V2 gP{gn.x / in.aspect, gn.y};
            const float gl = length(gP);
            if (fc[0] > 0.5f && gl > 1e-6f) {
                // The field rises towards the inside, so the negated gradient points out of the
                // body.
                const V2 n = gP * (-1.0f / gl);
                V2 vP{vel.x * in.aspect, vel.y};
                const V2 bP = body(pos) * V2{in.aspect, 1.0f};
                V2 vr = vP - bP;
                const float vn = dot(vr, n);
                // Handles approach relative to the moving body; a piece already leaving keeps its
                // velocity. With vn = -2 and r = 0.5 it leaves at 1 along n.
                if (vn < 0.0f) {
                    const V2 vt = vr - n * vn;
                    const float r = m.rest * in.collide, fr = m.fric * in.collide;
                    vr = n * (-r * vn) + vt * (1.0f - fr);
                    spin += (vt.x * n.y - vt.y * n.x) * 40.0f * fr;
                    tspd += std::fabs(vn) * 6.0f * fr;
                    vP = bP + vr;
                    vel = {vP.x / in.aspect, vP.y};
                }
                // Pushes the piece out even when it was not approaching: fc[1] = 0.7 gives 0.006 +
                // 0.004 = 0.01.
                const float pen = std::max((fc[1] - 0.5f) * 0.03f, 0.0f) + 0.004f;
                pos = pos + V2{n.x / in.aspect, n.y} * (pen * in.collide);
            }
        }

        if (in.ground > 0.5f && in.collide > 0.0f && grav > 0.05f) {
            const float fy = 0.03f + 0.5f * size;
            if (pos.y < fy) {
                pos.y = fy;
                if (vel.y < 0.0f) {
                    vel.y = -vel.y * m.rest;
                    // Ends the bouncing: landing at 0.1 with rest 0.5 would give 0.05, which
                    // becomes 0.
                    if (vel.y < 0.06f) vel.y = 0.0f;
                    vel.x *= 1.0f - 0.7f * m.fric;
                    spin *= 0.4f;
                    tspd *= 0.3f;
                }
                vel.x *= std::exp(-in.dt * 6.0f * m.fric);
                // Eases the tilt a quarter of the way to the nearest multiple of kPi, so the piece
                // settles flat: 2.0 becomes about 2.285.
                tilt = mixf(tilt, std::floor(tilt / kPi + 0.5f) * kPi, 0.25f);
            }
        }
        if (in.collide > 0.0f) {
            if (pos.x < 0.0f && vel.x < 0.0f) {
                pos.x = 0.0f;
                vel.x = -vel.x * m.rest;
            }
            if (pos.x > 1.0f && vel.x > 0.0f) {
                pos.x = 1.0f;
                vel.x = -vel.x * m.rest;
            }
        }
        vz *= k;
        z = std::clamp(z + vz * in.dt, -1.1f, 3.0f);
        ang += spin * in.dt;
        spin *= std::exp(-in.dt / 1.5f);
        tilt += tspd * in.dt;
        tspd *= std::exp(-in.dt / 2.0f);
        // Life runs from 1 to 0 over m.life * lifeS.
        life -= in.dt / (m.life * lifeS);
        if (pos.x < -0.2f || pos.x > 1.2f || pos.y < -0.2f || pos.y > 1.35f) life = 0.0f;
    } else if (h21(fi, in.seed) < std::min(in.amount * 0.6f * m.spawn, 0.95f)) {
        // Tries up to 24 points and takes the first that passes; if none does, the piece stays
        // dead until a later step.
        for (int k = 0; k < 24; ++k) {
            const float fk = static_cast<float>(k);
            const V2 c{h21(1.37f * fi + fk, 1.1f * in.seed),
                       h21(2.11f * fk + fi, 1.7f * in.seed + 3.0f)};
            const V2 bv = body(c);
            const float spd = length(V2{bv.x * in.aspect, bv.y});
            // 1 where the field is 0.5, falling to 0 at 0 and 1; the 0.35 limit admits values from
            // 0.175 to 0.825.
            const float edge = 1.0f - 2.0f * std::fabs(wide(c) - 0.5f);
            const float mot = in.useMotion ? in.motion(c.x, c.y)[0] : 1.0f;
            if (edge < 0.35f || mot < 0.3f || in.fx(c.x, c.y)[3] < 0.6f) continue;
            const V2 gn = gradient(c);
            const float gl = length(gn);
            const V2 nout = gl > 1e-5f ? gn * (-1.0f / gl) : V2{0.0f, 0.0f};
            const bool drip = m.drip > 0.0f && nout.y < -0.55f && spd < 0.15f;
            if (spd < 0.15f && !drip) continue;
            // This draw does not depend on k, so one failure rules out drips at all points tried
            // in this step.
            if (drip && h21(fi + 3.0f, 2.3f * in.seed) > 0.25f) continue;

            const float hx = h21(fi, in.seed + 7.0f), hy = h21(fi + 9.0f, in.seed),
                        hz = h21(in.seed, 3.0f * fi), hw = h21(0.7f * in.seed, fi + 11.0f);
            const float strong = smoothstepf(0.15f, 1.2f, spd);
            const V2 B = bv * (m.inherit * in.inertia);
            pos = c;
            vel = drip ? V2{0.0f, -0.05f}
                       : B +
                             nout * (m.pop * (0.6f + 0.8f * hz) * (0.5f + strong)) *
                                 V2{1.0f / in.aspect, 1.0f} * in.inertia +
                             V2{hx - 0.5f, hy - 0.5f} * V2{0.14f / in.aspect, 0.14f} *
                                 (0.5f + strong);
            z = 0.0f;
            vz = drip ? 0.0f
                      : (hw - 0.5f) * 2.0f * (1.8f * m.pop + 0.15f) * (0.4f + strong) * in.inertia;
            life = 1.0f;
            // A g from 0 up to 0.5 is replaced by a slow fall of 0.02 to 0.14; other values vary
            // by 20 percent, and a negative one rises.
            grav = (m.g >= 0.0f && m.g < 0.5f) ? 0.02f + 0.12f * hx : m.g * (0.8f + 0.4f * hx);
            ang = 0.0f;
            spin = (hy - 0.5f) * 2.0f * m.spin * (0.5f + strong);
            tilt = 0.0f;
            tspd = (hz - 0.5f) * 2.0f * (1.2f * m.spin + 0.4f) * (0.4f + strong);
            const float sMid = 0.5f * (m.sizeMin + m.sizeMax);
            const float target = m.sizeBy >= 0.0f ? m.sizeMax : m.sizeMin;
            size = mixf(sMid, target, strong * std::fabs(m.sizeBy)) * (0.65f + 0.7f * hz);
            // Skews the spread by a factor of about 0.39 to 2.6 before the clamp.
            size *= std::exp((hw - 0.5f) * 1.9f);
            size = std::clamp(size, 0.4f * m.sizeMin, 2.0f * m.sizeMax);
            const float massK = std::clamp(size / std::max(sMid, 1e-4f), 0.4f, 2.5f);
            // Needs the final size: heavier pieces get less of the launch speed beyond the
            // inherited B, two thirds of it at massK = 2.25.
            if (!drip)
                vel = (vel - B) * (1.0f / std::sqrt(massK)) + B * (0.7f + 0.6f * fract(5.3f * hy));
            // Stays between 0.6 and 1.4, above the 0.1 limit applied when the state is read back.
            lifeS = 0.6f + 0.8f * fract(7.31f * hx + hw);
            sd = 97.0f * hx;
            spawned = 1.0f;
            break;
        }
    }
    // The spawned slot is 1 just in the step that created the piece, as it restarts from 0 on each
    // call.
    return {Pixel{pos.x, pos.y, vel.x, vel.y}, Pixel{std::max(life, 0.0f), grav, ang, spin},
            Pixel{size, sd, spawned, lifeS}, Pixel{z, vz, tilt, tspd}};
}

}  // namespace gltest
