#version 410 core
// One direction of the separable mask blur. The horizontal pass blurs the raw mask (r) into g
// (sigma 2 texels) and b (sigma 12 texels, stride 3); the vertical pass blurs g and b further.
// r and a pass through. Every tap falls on a texel centre, so each reads one texel, clamped to the
// edge as the target's sampler would.
out vec4 fragColor;

uniform sampler2D src;
uniform float passIndex;

vec4 texelAt(ivec2 p) { return texelFetch(src, clamp(p, ivec2(0), textureSize(src, 0) - 1), 0); }

void main() {
    ivec2 p = ivec2(gl_FragCoord.xy);
    vec4 c = texelFetch(src, p, 0);
    bool horizontal = passIndex < 0.5;
    ivec2 dir = horizontal ? ivec2(1, 0) : ivec2(0, 1);

    float smallSum = 0.0;
    float smallWeight = 0.0;
    for (int i = -4; i <= 4; ++i) {
        float w = exp(-float(i * i) / 8.0);
        vec4 s = texelAt(p + dir * i);
        smallSum += w * (horizontal ? s.r : s.g);
        smallWeight += w;
    }

    float largeSum = 0.0;
    float largeWeight = 0.0;
    for (int i = -7; i <= 7; ++i) {
        float w = exp(-float(i * i) / 32.0);
        vec4 s = texelAt(p + dir * (3 * i));
        largeSum += w * (horizontal ? s.r : s.b);
        largeWeight += w;
    }

    fragColor = vec4(c.r, smallSum / smallWeight, largeSum / largeWeight, c.a);
}
