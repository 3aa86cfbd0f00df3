#version 410 core
// Body physics at field resolution, one step from the old state into two outputs:
// the spring field (rg spring velocity, b soft mask, a luma of this frame) and
// the physics field (rg body velocity in uv/s, ba spring displacement in uv).
// The body velocity is a regularised Lucas-Kanade estimate on a soft-mask-plus-luma signal, whose
// gradient and change the signal pass wrote just before, blended with the neighbours' velocities;
// a damped spring driven by the body's acceleration gives the displacement that lags behind the
// body and overshoots when it stops.
in vec2 uv;
layout(location = 0) out vec4 springState;
layout(location = 1) out vec4 physicsState;

uniform sampler2D fieldTex;
uniform sampler2D physTex;
uniform sampler2D physVTex;
uniform sampler2D signalTex;  // rg signal gradient, b signal change; a margin around the field
uniform vec2 fieldTexel;
uniform float dt;
uniform float warm;
uniform float inertia;

const float kSpringK = 101.0;
const float kDampingRatio = 0.35;
const float kMaxDisplacement = 0.08;
const float kMaxAcceleration = 6.0;

// Velocity that moves the previous frame's signal onto this one, in uv per second.
vec2 trackedVelocity(out float structure) {
    vec2 fieldSize = vec2(textureSize(fieldTex, 0));
    vec2 signalSize = vec2(textureSize(signalTex, 0));
    vec2 centre = uv * fieldSize + 0.5 * (signalSize - fieldSize);
    float sxx = 0.0, sxy = 0.0, syy = 0.0, sxt = 0.0, syt = 0.0;
    for (int j = -2; j <= 2; ++j) {
        for (int i = -2; i <= 2; ++i) {
            vec3 terms = texture(signalTex, (centre + vec2(i, j) * 1.5) / signalSize).rgb;
            vec2 g = terms.rg;
            float t = terms.b;
            float w = exp(-float(i * i + j * j) * 0.25);
            sxx += g.x * g.x * w;
            sxy += g.x * g.y * w;
            syy += g.y * g.y * w;
            sxt += g.x * t * w;
            syt += g.y * t * w;
        }
    }
    structure = sxx + syy;
    float lambda = 0.02 * structure + 0.001;
    float det = (sxx + lambda) * (syy + lambda) - sxy * sxy;
    vec2 vn = -vec2((syy + lambda) * sxt - sxy * syt, (sxx + lambda) * syt - sxy * sxt) /
              max(det, 1e-6);
    vn = clamp(vn, -4.0, 4.0);
    // Keying and sensor noise do not count as motion.
    return vn * smoothstep(0.03, 0.09, length(vn));
}

// Velocity of the surroundings; velocities from inside the body count more.
vec2 neighbourVelocity(vec2 e) {
    vec2 sum = vec2(0.0);
    float total = 0.0;
    for (int k = 0; k < 8; ++k) {
        float angle = 6.2831853 * float(k) / 8.0;
        vec2 q = uv + vec2(cos(angle), sin(angle)) * e * 2.5;
        float m = 0.3 + texture(fieldTex, q).g;
        sum += m * texture(physTex, q).rg;
        total += m;
    }
    return sum / total;
}

void main() {
    vec2 e = fieldTexel;
    // The pipeline never sends a step below 1/240 s; the floor keeps an unset step finite.
    float step = max(dt, 1e-4);
    // The states are the targets' size: each pixel reads its own texel.
    ivec2 at = ivec2(gl_FragCoord.xy);
    vec4 F = texelFetch(fieldTex, at, 0);
    vec4 P = texelFetch(physTex, at, 0);
    vec4 V = texelFetch(physVTex, at, 0);

    float structure;
    vec2 vn = trackedVelocity(structure);
    float confidence = smoothstep(20.0, 200.0, structure) * warm;

    float inside = smoothstep(0.3, 0.7, F.g);
    // Velocity carried over fades in about 0.25 s in empty space and 0.45 s inside the body: long
    // enough to bridge frames the tracking misses, short enough that the spring it drives has
    // settled a second after the body stops.
    float keep = exp(-step * mix(4.0, 2.25, inside));
    vec2 vel = mix(mix(neighbourVelocity(e), P.rg, 0.35) * keep, vn, 0.6 * confidence) * warm;
    vec2 acc = clamp((vel - P.rg) / step, -kMaxAcceleration, kMaxAcceleration);

    float damping = 2.0 * kDampingRatio * sqrt(kSpringK);
    vec2 sv = V.rg + (-kSpringK * P.ba - damping * V.rg - 3.0 * inertia * acc) * step;
    vec2 d = clamp(P.ba + sv * step, -kMaxDisplacement, kMaxDisplacement);

    vec4 spring = vec4(sv * warm, F.g, F.a);
    vec4 physics = vec4(vel, d * warm);
    // A non-finite state starts again from rest, so that one bad frame cannot outlive its cause.
    springState = any(isnan(spring)) || any(isinf(spring)) ? vec4(0.0) : spring;
    physicsState = any(isnan(physics)) || any(isinf(physics)) ? vec4(0.0) : physics;
}
