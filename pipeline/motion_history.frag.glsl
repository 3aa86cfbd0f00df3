#version 410 core
// Full-resolution motion history: raw = how many of the nine taps around a pixel changed since
// the previous frame (0 up to 2.5 taps, 1 from 5), h = raw or the decaying, softened old history.
// The stabiliser flagged each changed pixel (1, else 0). Both inputs are the target's size and
// every tap falls on a texel centre: each reads one texel, clamped to the edge as the targets'
// samplers would.
out vec4 fragColor;

uniform sampler2D changedTex;
uniform sampler2D histTex;
uniform float decay;
uniform float warm;

ivec2 clampedToField(ivec2 q) { return clamp(q, ivec2(0), textureSize(changedTex, 0) - 1); }

float changed(ivec2 q) { return texelFetch(changedTex, clampedToField(q), 0).r; }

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
