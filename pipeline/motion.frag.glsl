#version 410 core
// Motion field at field resolution: r = trail that fades and spreads a little to the neighbours,
// g = raw motion of this frame, b = luma of this frame (the next frame compares against it).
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

float inputLuma(vec2 at) {
    return dot(texture(inputTexture, clamp(at, 0.0, 1.0) * maxUV).rgb, kLuma);
}

void main() {
    vec2 o = fieldTexel * 0.25;
    float lc = 0.25 * (inputLuma(uv + vec2(-o.x, -o.y)) + inputLuma(uv + vec2(o.x, -o.y)) +
                       inputLuma(uv + vec2(-o.x, o.y)) + inputLuma(uv + vec2(o.x, o.y)));

    vec4 p = texture(prevTex, uv);
    float thr = mix(0.14, 0.012, sens);
    float raw = ramp(thr, 2.5 * thr + 0.02, abs(lc - p.b)) * warm;

    float nb = 0.25 * (texture(prevTex, uv + vec2(fieldTexel.x, 0.0)).r +
                       texture(prevTex, uv - vec2(fieldTexel.x, 0.0)).r +
                       texture(prevTex, uv + vec2(0.0, fieldTexel.y)).r +
                       texture(prevTex, uv - vec2(0.0, fieldTexel.y)).r);
    float trail = max(raw, mix(p.r, nb, 0.5) * decay);
    vec4 motion = vec4(trail, raw, lc, 1.0);
    // A non-finite pixel starts again from still, so that it cannot stay in the trails.
    fragColor = any(isnan(motion)) || any(isinf(motion)) ? vec4(0.0, 0.0, 0.0, 1.0) : motion;
}
