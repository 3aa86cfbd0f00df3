#version 410 core
// First step of the inertia low-pass: each texel of the reduced field is the mean of its
// kReduction x kReduction block of physics-field texels (their ba, the spring displacement), each
// limited to the largest shift first so that no texel weighs more than that. kReduction is put in
// front of this text when it is compiled.
out vec4 fragColor;

uniform sampler2D physTex;

const float kMaxShift = 0.02;

void main() {
    ivec2 first = ivec2(gl_FragCoord.xy) * kReduction;
    ivec2 last = textureSize(physTex, 0) - 1;
    vec2 sum = vec2(0.0);
    for (int j = 0; j < kReduction; ++j) {
        for (int i = 0; i < kReduction; ++i) {
            vec2 d = texelFetch(physTex, min(first + ivec2(i, j), last), 0).ba;
            float l = length(d);
            sum += l > kMaxShift ? d * (kMaxShift / l) : d;
        }
    }
    fragColor = vec4(sum / float(kReduction * kReduction), 0.0, 1.0);
}
