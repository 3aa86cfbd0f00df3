#version 410 core
// Full-resolution motion history: raw = how many of the nine taps around a pixel changed since
// the previous frame (0 up to 2.5 taps, 1 from 5), h = raw or the decaying, softened old history.
// All three inputs are the target's size and every tap falls on a texel centre: each reads one
// texel, clamped to the edge as the targets' samplers would.
out vec4 fragColor;

uniform sampler2D curTex;
uniform sampler2D prevTex;
uniform sampler2D histTex;
uniform float thr;
uniform float decay;
uniform float warm;

const vec3 kLuma = vec3(0.299, 0.587, 0.114);

ivec2 clampedToField(ivec2 q) { return clamp(q, ivec2(0), textureSize(curTex, 0) - 1); }

float changed(ivec2 q) {
    vec4 c = texelFetch(curTex, clampedToField(q), 0);
    vec4 p = texelFetch(prevTex, clampedToField(q), 0);
    float change = max(abs(dot(c.rgb, kLuma) - dot(p.rgb, kLuma)), 0.8 * abs(c.a - p.a));
    return change >= thr ? 1.0 : 0.0;
}

float history(ivec2 q) { return texelFetch(histTex, clampedToField(q), 0).r; }

void main() {
    ivec2 p = ivec2(gl_FragCoord.xy);
    float n = 0.0;
    for (int j = -1; j <= 1; ++j) {
        for (int i = -1; i <= 1; ++i) n += changed(p + ivec2(i, j));
    }
    float raw = smoothstep(2.5, 5.0, n) * warm;

    ivec2 dx = ivec2(2, 0);
    ivec2 dy = ivec2(0, 2);
    float hb = 0.5 * history(p) +
               0.125 * (history(p + dx) + history(p - dx) + history(p + dy) + history(p - dy));
    float h = max(raw, hb * decay);
    // A non-finite history starts again from still, so that it cannot stay in the trails.
    fragColor = isnan(h) || isinf(h) ? vec4(0.0, 0.0, 0.0, 1.0) : vec4(h, raw, 0.0, 1.0);
}
