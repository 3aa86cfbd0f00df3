#version 410 core
// Temporal smoothing of the mask field: each channel follows the new frame at least with weight
// amin and fully once it differs from the old value by 0.35 or more. Both fields are the target's
// size, so each pixel reads its own texel.
out vec4 fragColor;

uniform sampler2D curTex;
uniform sampler2D prevTex;
uniform float amin;
uniform float warm;

void main() {
    ivec2 at = ivec2(gl_FragCoord.xy);
    vec4 c = texelFetch(curTex, at, 0);
    vec4 p = texelFetch(prevTex, at, 0);
    vec4 a = clamp(amin + smoothstep(0.06, 0.35, abs(c - p)), 0.0, 1.0);
    vec4 smoothed = warm > 0.5 ? mix(p, c, a) : c;
    // A non-finite pixel starts again from empty, so that it cannot stay in the smoothing.
    fragColor = any(isnan(smoothed)) || any(isinf(smoothed)) ? vec4(0.0) : smoothed;
}
