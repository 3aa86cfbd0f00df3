#version 410 core
// The three steps of the inertia low-pass, each drawn into a field reduced by `reduction` on each
// side. Reduce: each texel the mean of its reduction x reduction block of physics-field texels
// (their ba, the spring displacement), each limited to the largest shift first so that no texel
// weighs more than that. Across, then down: a symmetric kernel whose neighbouring texel pairs are
// read as one bilinear tap each; down also lets the result fade to nothing below the rest
// threshold, so that a body at rest does not jitter.
in vec2 uv;
out vec4 fragColor;

const int kMaxTaps = 32;
const int kReduce = 0;
const int kAcross = 1;

uniform sampler2D physTex;
uniform int stage;  // 0 reduce, 1 across, 2 down
uniform int reduction;
uniform float centreWeight;
uniform int tapCount;               // taps on each side of the centre
uniform float tapOffset[kMaxTaps];  // texels from the centre
uniform float tapWeight[kMaxTaps];  // weight of each tap on either side

const float kMaxShift = 0.02;
const float kRestBelow = 0.0015;
const float kRestAbove = 0.005;

vec2 reduced() {
    ivec2 first = ivec2(gl_FragCoord.xy) * reduction;
    ivec2 last = textureSize(physTex, 0) - 1;
    vec2 sum = vec2(0.0);
    for (int j = 0; j < reduction; ++j) {
        for (int i = 0; i < reduction; ++i) {
            vec2 d = texelFetch(physTex, min(first + ivec2(i, j), last), 0).ba;
            float l = length(d);
            sum += l > kMaxShift ? d * (kMaxShift / l) : d;
        }
    }
    return sum / float(reduction * reduction);
}

vec2 filtered(vec2 direction) {
    vec2 sum = centreWeight * texture(physTex, uv).rg;
    for (int k = 0; k < tapCount; ++k) {
        vec2 o = tapOffset[k] * direction;
        sum += tapWeight[k] * (texture(physTex, uv + o).rg + texture(physTex, uv - o).rg);
    }
    return sum;
}

void main() {
    vec2 texel = 1.0 / vec2(textureSize(physTex, 0));
    vec2 d;
    if (stage == kReduce) {
        d = reduced();
    } else if (stage == kAcross) {
        d = filtered(vec2(texel.x, 0.0));
    } else {
        d = filtered(vec2(0.0, texel.y));
        d *= smoothstep(kRestBelow, kRestAbove, length(d));
    }
    fragColor = vec4(d, 0.0, 1.0);
}
