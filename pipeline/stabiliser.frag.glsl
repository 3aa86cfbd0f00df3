#version 410 core
// Input stabiliser: smooths the input's alpha over time; the colour follows the current frame and
// is held from the previous stabilised frame where the current alpha has almost vanished.
// RESAMPLED_INPUT, put in front of this text when it is compiled, says whether the target is
// smaller than the input, FLAG_CHANGES whether it also writes the motion history's change flags.
in vec2 uv;
layout(location = 0) out vec4 fragColor;
#if FLAG_CHANGES
// 1 where the stored result differs from the previous stabilised pixel by the threshold thr, so
// that the motion history reads one flag per tap instead of both frames.
layout(location = 1) out float changedFlag;
uniform float thr;
const vec3 kLuma = vec3(0.299, 0.587, 0.114);
#endif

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
#if FLAG_CHANGES
    // The 8-bit target stores the nearest level: the flag compares that, as the history would
    // compare the two stored frames.
    vec4 c1 = roundEven(clamp(fragColor, 0.0, 1.0) * 255.0) / 255.0;
    float change = max(abs(dot(c1.rgb, kLuma) - dot(p.rgb, kLuma)), 0.8 * abs(c1.a - p.a));
    changedFlag = change >= thr ? 1.0 : 0.0;
#endif
}
