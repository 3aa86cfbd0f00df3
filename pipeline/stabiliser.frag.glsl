#version 410 core
// Input stabiliser: smooths the input's alpha over time; the colour follows the current frame and
// is held from the previous stabilised frame where the current alpha has almost vanished.
// RESAMPLED_INPUT, put in front of this text when it is compiled, says whether the target is
// smaller than the input.
in vec2 uv;
out vec4 fragColor;

uniform sampler2D inputTexture;
uniform sampler2D prevTex;
uniform float amin;
uniform float warm;

void main() {
    ivec2 at = ivec2(gl_FragCoord.xy);
#if RESAMPLED_INPUT
    // A scaled frame's target is smaller than the input, which is filtered down to it.
    vec4 c = texture(inputTexture, uv);
#else
    // The target is the input's size: each pixel reads its own texel.
    vec4 c = texelFetch(inputTexture, at, 0);
#endif
    // The previous frame is the target's size.
    vec4 p = texelFetch(prevTex, at, 0);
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
