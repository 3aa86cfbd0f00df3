#version 410 core
// Subject mask at field resolution from a 2 x 2 sample inside each field texel:
// r = mask (input alpha, luma key or full frame), a = luma of the premultiplied input.
in vec2 uv;
out vec4 fragColor;

uniform sampler2D inputTexture;
uniform vec2 maxUV;
uniform vec2 fieldTexel;
uniform float maskMode;
uniform float lumaKey;

const vec3 kLuma = vec3(0.299, 0.587, 0.114);

float tapMask(vec4 c, float y, int mode) {
    if (mode == 1) {
        // A fully transparent pixel never counts, whatever its colour.
        return smoothstep(lumaKey - 0.04, lumaKey + 0.04, y) * step(1e-4, c.a);
    }
    if (mode == 2) return 1.0;
    return c.a;
}

// The picture's part of the input texture, kept to the centres of its edge texels so that nothing
// beyond the picture is filtered in.
vec2 pictureUV(vec2 at) {
    vec2 halfTexel = 0.5 / vec2(textureSize(inputTexture, 0));
    return clamp(at * maxUV, halfTexel, maxUV - halfTexel);
}

void main() {
    vec2 o = fieldTexel * 0.25;
    vec2 taps[4] = vec2[4](vec2(-o.x, -o.y), vec2(o.x, -o.y), vec2(-o.x, o.y), vec2(o.x, o.y));
    int mode = int(maskMode + 0.5);
    float m = 0.0;
    float l = 0.0;
    for (int i = 0; i < 4; ++i) {
        vec4 c = texture(inputTexture, pictureUV(uv + taps[i]));
        vec3 straight = c.a > 1e-4 ? c.rgb / c.a : vec3(0.0);
        float y = dot(straight, kLuma);
        m += tapMask(c, y, mode);
        l += y * c.a;
    }
    fragColor = vec4(m * 0.25, 0.0, 0.0, l * 0.25);
}
