#version 410 core
// Input stabiliser: smooths the input's alpha over time; the colour follows the current frame and
// is held from the previous stabilised frame where the current alpha has almost vanished.
in vec2 uv;
out vec4 fragColor;

uniform sampler2D inputTexture;
uniform sampler2D prevTex;
uniform float amin;
uniform float warm;

void main() {
    vec4 c = texture(inputTexture, uv);
    vec4 p = texture(prevTex, uv);
    float k = clamp(amin + smoothstep(0.1, 0.45, abs(c.a - p.a)), 0.0, 1.0);
    float alpha = warm > 0.5 ? mix(p.a, c.a, k) : c.a;
    vec3 straight = vec3(0.0);
    if (c.a > 0.02) {
        straight = c.rgb / c.a;
    } else if (p.a > 1e-3) {
        straight = p.rgb / p.a;
    }
    // Clamped so that the premultiplied output keeps rgb <= alpha; a non-finite pixel starts again
    // from transparent, so that it cannot stay in the smoothing.
    vec4 stable = vec4(clamp(straight, 0.0, 1.0) * alpha, alpha);
    fragColor = any(isnan(stable)) || any(isinf(stable)) ? vec4(0.0) : stable;
}
