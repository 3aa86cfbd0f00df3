#version 410 core
// Motion field at field resolution: r = trail that fades and spreads a little to the neighbours,
// g = raw motion of this frame, b = luma of this frame (the next frame compares against it).
// The previous field is the target's size: its taps read whole texels, clamped to the edge as its
// sampler would.
in vec2 uv;
out vec4 fragColor;

uniform sampler2D inputTexture;
uniform sampler2D prevTex;
uniform vec2 maxUV;
uniform vec2 fieldTexel;
uniform float sens;
uniform float decay;
uniform float warm;

const vec3 kLuma = vec3(0.299, 0.587, 0.114);

// smoothstep whose edges come from a uniform: stays defined when they meet or cross.
float ramp(float edge0, float edge1, float x) {
    float t = clamp((x - edge0) / max(edge1 - edge0, 1e-6), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

vec4 previousAt(ivec2 q) {
    return texelFetch(prevTex, clamp(q, ivec2(0), textureSize(prevTex, 0) - 1), 0);
}

// Luma of the picture at uv `at`, kept to the centres of its edge texels so that nothing beyond
// the picture is filtered in.
float inputLuma(vec2 at) {
    vec2 halfTexel = 0.5 / vec2(textureSize(inputTexture, 0));
    return dot(texture(inputTexture, clamp(at * maxUV, halfTexel, maxUV - halfTexel)).rgb, kLuma);
}

void main() {
    vec2 o = fieldTexel * 0.25;
    float lc = 0.25 * (inputLuma(uv + vec2(-o.x, -o.y)) + inputLuma(uv + vec2(o.x, -o.y)) +
                       inputLuma(uv + vec2(-o.x, o.y)) + inputLuma(uv + vec2(o.x, o.y)));

    ivec2 at = ivec2(gl_FragCoord.xy);
    vec4 p = texelFetch(prevTex, at, 0);
    float thr = mix(0.14, 0.012, sens);
    float raw = ramp(thr, 2.5 * thr + 0.02, abs(lc - p.b)) * warm;

    float nb = 0.25 * (previousAt(at + ivec2(1, 0)).r + previousAt(at - ivec2(1, 0)).r +
                       previousAt(at + ivec2(0, 1)).r + previousAt(at - ivec2(0, 1)).r);
    float trail = max(raw, mix(p.r, nb, 0.5) * decay);
    vec4 motion = vec4(trail, raw, lc, 1.0);
    // A non-finite pixel starts again from still, so that it cannot stay in the trails.
    fragColor = any(isnan(motion)) || any(isinf(motion)) ? vec4(0.0, 0.0, 0.0, 1.0) : motion;
}
