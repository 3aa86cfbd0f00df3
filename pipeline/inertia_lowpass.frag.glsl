#version 410 core
// Low-pass of the spring displacement over a 9-tap golden-angle disc of 0.04 picture heights,
// kept circular on non-square outputs by aspYX = height / width.
in vec2 uv;
out vec4 fragColor;

uniform sampler2D physTex;
uniform float aspYX;

void main() {
    vec2 sum = vec2(0.0);
    float total = 0.0;
    for (int k = 0; k <= 8; ++k) {
        float angle = 2.39996 * float(k);
        float radius = k == 0 ? 0.0 : 0.04 * sqrt(float(k) / 8.0);
        vec2 offset = vec2(cos(angle) * radius * aspYX, sin(angle) * radius);
        float weight = k == 0 ? 2.0 : 1.0;
        sum += weight * texture(physTex, clamp(uv + offset, 0.0, 1.0)).ba;
        total += weight;
    }
    fragColor = vec4(sum / total, 0.0, 1.0);
}
