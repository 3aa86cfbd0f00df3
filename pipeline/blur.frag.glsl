#version 410 core
// One direction of the separable mask blur. The horizontal pass blurs the raw mask (r) into g
// (sigma 2 texels) and b (sigma 12 texels, stride 3); the vertical pass blurs g and b further.
// r and a pass through.
in vec2 uv;
out vec4 fragColor;

uniform sampler2D src;
uniform vec2 dir;
uniform float passIndex;

void main() {
    vec4 c = texture(src, uv);
    bool horizontal = passIndex < 0.5;

    float smallSum = 0.0;
    float smallWeight = 0.0;
    for (int i = -4; i <= 4; ++i) {
        float w = exp(-float(i * i) / 8.0);
        vec4 s = texture(src, uv + dir * float(i));
        smallSum += w * (horizontal ? s.r : s.g);
        smallWeight += w;
    }

    float largeSum = 0.0;
    float largeWeight = 0.0;
    for (int i = -7; i <= 7; ++i) {
        float w = exp(-float(i * i) / 32.0);
        vec4 s = texture(src, uv + dir * float(i) * 3.0);
        largeSum += w * (horizontal ? s.r : s.b);
        largeWeight += w;
    }

    fragColor = vec4(c.r, smallSum / smallWeight, largeSum / largeWeight, c.a);
}
