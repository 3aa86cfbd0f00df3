#version 410 core
// The second and third steps of the inertia low-pass, across and then down the reduced field: a
// symmetric kernel whose neighbouring texel pairs are read as one bilinear tap each. The last step
// also lets the result fade to nothing below the rest threshold, so that a body at rest does not
// jitter. kTaps, the taps on each side of the centre, is put in front of this text when it is
// compiled.
in vec2 uv;
out vec4 fragColor;

uniform sampler2D field;  // rg: the displacement so far
uniform vec2 axis;        // (1, 0) across, (0, 1) down
uniform float fadeAtRest;
uniform float centreWeight;
uniform float tapOffset[kTaps];  // texels from the centre
uniform float tapWeight[kTaps];  // weight of each tap on either side

const float kRestBelow = 0.0015;
const float kRestAbove = 0.005;

void main() {
    vec2 direction = axis / vec2(textureSize(field, 0));
    vec2 d = centreWeight * texture(field, uv).rg;
    for (int k = 0; k < kTaps; ++k) {
        vec2 o = tapOffset[k] * direction;
        d += tapWeight[k] * (texture(field, uv + o).rg + texture(field, uv - o).rg);
    }
    if (fadeAtRest > 0.5) d *= smoothstep(kRestBelow, kRestAbove, length(d));
    fragColor = vec4(d, 0.0, 1.0);
}
