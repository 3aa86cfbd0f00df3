#version 410 core
// Full-resolution motion history: raw = how many of the nine taps around a pixel changed since
// the previous frame (0 up to 2.5 taps, 1 from 5), h = raw or the decaying, softened old history.
in vec2 uv;
out vec4 fragColor;

uniform sampler2D curTex;
uniform sampler2D prevTex;
uniform sampler2D histTex;
uniform vec2 texel;
uniform float thr;
uniform float decay;
uniform float warm;

const vec3 kLuma = vec3(0.299, 0.587, 0.114);

float changed(vec2 q) {
    vec4 c = texture(curTex, q);
    vec4 p = texture(prevTex, q);
    float change = max(abs(dot(c.rgb, kLuma) - dot(p.rgb, kLuma)), 0.8 * abs(c.a - p.a));
    return change >= thr ? 1.0 : 0.0;
}

float history(vec2 q) { return texture(histTex, q).r; }

void main() {
    float n = 0.0;
    for (int j = -1; j <= 1; ++j) {
        for (int i = -1; i <= 1; ++i) n += changed(uv + vec2(i, j) * texel);
    }
    float raw = smoothstep(2.5, 5.0, n) * warm;

    vec2 dx = vec2(2.0 * texel.x, 0.0);
    vec2 dy = vec2(0.0, 2.0 * texel.y);
    float hb = 0.5 * history(uv) +
               0.125 * (history(uv + dx) + history(uv - dx) + history(uv + dy) + history(uv - dy));
    float h = max(raw, hb * decay);
    // A non-finite history starts again from still, so that it cannot stay in the trails.
    fragColor = isnan(h) || isinf(h) ? vec4(0.0, 0.0, 0.0, 1.0) : vec4(h, raw, 0.0, 1.0);
}
