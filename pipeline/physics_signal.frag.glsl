#version 410 core
// The Lucas-Kanade terms of the physics step at every texel of the field and of a margin around
// it: rg the spatial gradient of the soft-mask-plus-luma signal (per uv), b its change since the
// previous frame (per second). Bilinear sampling is linear in the texels, so a bilinear tap of
// this target equals the same combination of bilinear taps of the signal; the margin holds the
// values the field's clamp-to-edge sampling gives outside it, so taps near the border agree too.
layout(location = 0) out vec4 terms;

uniform sampler2D fieldTex;
uniform sampler2D physVTex;
uniform vec2 fieldTexel;
uniform int margin;  // texels of margin on each side
uniform float dt;

float signalAt(ivec2 p) {
    vec4 f = texelFetch(fieldTex, clamp(p, ivec2(0), textureSize(fieldTex, 0) - 1), 0);
    return 0.75 * f.g + 0.25 * f.a;
}

float previousSignalAt(ivec2 p) {
    vec4 v = texelFetch(physVTex, clamp(p, ivec2(0), textureSize(physVTex, 0) - 1), 0);
    return 0.75 * v.b + 0.25 * v.a;
}

void main() {
    ivec2 p = ivec2(gl_FragCoord.xy) - margin;
    // The pipeline never sends a step below 1/240 s; the floor keeps an unset step finite.
    float step = max(dt, 1e-4);
    vec2 g = vec2(signalAt(p + ivec2(1, 0)) - signalAt(p - ivec2(1, 0)),
                  signalAt(p + ivec2(0, 1)) - signalAt(p - ivec2(0, 1))) /
             (2.0 * fieldTexel);
    terms = vec4(g, (signalAt(p) - previousSignalAt(p)) / step, 0.0);
}
