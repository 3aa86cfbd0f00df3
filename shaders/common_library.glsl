// ZavFX common shader library
// Placed ahead of every effect body. Positions are uv space (0..1 over the visible picture, origin
// bottom left) unless an argument is named P (aspect space: height 1, width ASPECT()). Every vec4
// colour read or returned is premultiplied RGBA. The text ahead of this block declares resolution,
// time, inputTexture and the parameter uniforms Scope, Mask_Source, Luma_Key and Inertia.

#define PI 3.14159265359
#define TAU 6.28318530718

uniform vec2 maxUV;
uniform sampler2D maskField;
uniform vec2 fieldTexel;
uniform float beatClock;
uniform sampler2D motionField;
uniform sampler2D physField;
uniform sampler2D stateTex;
uniform vec2 stateTexel;
uniform float stateDt;
uniform int stateIter;
uniform sampler2D echoTex0;
uniform sampler2D echoTex1;
uniform sampler2D echoTex2;
uniform sampler2D echoTex3;
uniform vec4 echoAge;
uniform int echoCount;
uniform sampler2D preTex;
uniform vec2 preTexel;

// Straight colour of a premultiplied colour; black where the coverage is negligible.
vec3 fxStraight(vec4 c) { return c.a > 1e-4 ? c.rgb / c.a : vec3(0.0); }

// ---- Field and memory access ----

vec4 field(vec2 p) { return texture(maskField, clamp(p, 0.0, 1.0)); }

// Gradient of mask-field channel ch in uv units; points into the subject.
vec2 fieldGrad(vec2 p, int ch) {
    vec2 e = fieldTexel * 1.5;
    vec4 A = field(p + vec2(e.x, 0.0));
    vec4 B = field(p - vec2(e.x, 0.0));
    vec4 C = field(p + vec2(0.0, e.y));
    vec4 D = field(p - vec2(0.0, e.y));
    return vec2(A[ch] - B[ch], C[ch] - D[ch]) / (2.0 * e);
}

vec4 motionAt(vec2 p) { return texture(motionField, clamp(p, 0.0, 1.0)); }
vec2 bodyVel(vec2 p) { return texture(physField, clamp(p, 0.0, 1.0)).rg; }
vec2 inertiaD(vec2 p) { return texture(physField, clamp(p, 0.0, 1.0)).ba; }

// The texel that contains p, unfiltered.
vec4 fxCellOf(sampler2D tex, vec2 p) {
    ivec2 s = textureSize(tex, 0);
    ivec2 cell = ivec2(clamp(p, 0.0, 1.0) * vec2(s));
    return texelFetch(tex, clamp(cell, ivec2(0), s - 1), 0);
}

vec4 stateAt(vec2 p) { return texture(stateTex, clamp(p, 0.0, 1.0)); }
vec4 stateCell(vec2 p) { return fxCellOf(stateTex, p); }
vec4 preAt(vec2 p) { return texture(preTex, clamp(p, 0.0, 1.0)); }
vec4 preCell(vec2 p) { return fxCellOf(preTex, p); }

// Past frame i, newest first; any index other than 0, 1, 2 reads the oldest.
vec4 echoAt(int i, vec2 p) {
    vec2 q = clamp(p, 0.0, 1.0);
    if (i == 0) return texture(echoTex0, q);
    if (i == 1) return texture(echoTex1, q);
    if (i == 2) return texture(echoTex2, q);
    return texture(echoTex3, q);
}

// ---- Coordinates ----

float ASPECT() { return resolution.x / max(resolution.y, 1.0); }
float PX() { return 1.0 / max(resolution.y, 1.0); }
vec2 toP(vec2 uv) { return vec2(uv.x * ASPECT(), uv.y); }
vec2 toUV(vec2 P) { return vec2(P.x / ASPECT(), P.y); }

// Rotates a vector counter-clockwise by a radians when multiplied from the left.
mat2 rot2(float a) {
    float c = cos(a);
    float s = sin(a);
    return mat2(c, s, -s, c);
}

// ---- Hashing and noise (arithmetic only, no trigonometry) ----

float hash11(float p) {
    p = fract(p * 0.1031);
    p *= p + 33.33;
    p *= p + p;
    return fract(p);
}

float hash21(vec2 p) {
    vec3 q = fract(p.xyx * 0.1031);
    q += dot(q, q.yzx + 33.33);
    return fract((q.x + q.y) * q.z);
}

vec3 fxHashSeed(vec2 p) { return fract(p.xyx * vec3(0.1031, 0.1030, 0.0973)); }

vec2 hash22(vec2 p) {
    vec3 q = fxHashSeed(p);
    q += dot(q, q.yzx + 33.33);
    return fract((q.xx + q.yz) * q.zy);
}

vec3 hash32(vec2 p) {
    vec3 q = fxHashSeed(p);
    q += dot(q, q.yxz + 33.33);
    return fract((q.xxy + q.yzz) * q.zyx);
}

float vnoise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash21(i), hash21(i + vec2(1.0, 0.0)), u.x),
               mix(hash21(i + vec2(0.0, 1.0)), hash21(i + vec2(1.0, 1.0)), u.x), u.y);
}

vec3 fxMod289(vec3 x) { return x - floor(x / 289.0) * 289.0; }
vec4 fxMod289(vec4 x) { return x - floor(x / 289.0) * 289.0; }
vec4 fxPermute(vec4 x) { return fxMod289((34.0 * x + 1.0) * x); }

// 3D simplex noise, roughly -1..1.
float snoise(vec3 v) {
    vec3 i = floor(v + dot(v, vec3(1.0 / 3.0)));
    vec3 x0 = v - i + dot(i, vec3(1.0 / 6.0));

    vec3 g = step(x0.yzx, x0.xyz);
    vec3 l = 1.0 - g;
    vec3 i1 = min(g, l.zxy);
    vec3 i2 = max(g, l.zxy);
    vec3 x1 = x0 - i1 + 1.0 / 6.0;
    vec3 x2 = x0 - i2 + 1.0 / 3.0;
    vec3 x3 = x0 - 0.5;

    i = fxMod289(i);
    vec4 p = fxPermute(fxPermute(fxPermute(i.z + vec4(0.0, i1.z, i2.z, 1.0)) + i.y +
                                 vec4(0.0, i1.y, i2.y, 1.0)) +
                       i.x + vec4(0.0, i1.x, i2.x, 1.0));

    float n = 0.142857142857;
    vec3 ns = vec3(2.0 * n, 0.5 * n - 1.0, n);
    vec4 j = p - 49.0 * floor(p * ns.z * ns.z);
    vec4 xq = floor(j * ns.z);
    vec4 yq = floor(j - 7.0 * xq);
    vec4 x = xq * ns.x + ns.y;
    vec4 y = yq * ns.x + ns.y;
    vec4 h = 1.0 - abs(x) - abs(y);

    vec4 b0 = vec4(x.xy, y.xy);
    vec4 b1 = vec4(x.zw, y.zw);
    vec4 s0 = floor(b0) * 2.0 + 1.0;
    vec4 s1 = floor(b1) * 2.0 + 1.0;
    vec4 sh = -step(h, vec4(0.0));
    vec4 a0 = b0.xzyw + s0.xzyw * sh.xxyy;
    vec4 a1 = b1.xzyw + s1.xzyw * sh.zzww;

    vec3 g0 = vec3(a0.xy, h.x);
    vec3 g1 = vec3(a0.zw, h.y);
    vec3 g2 = vec3(a1.xy, h.z);
    vec3 g3 = vec3(a1.zw, h.w);
    g0 *= 1.79284291400159 - 0.85373472095314 * dot(g0, g0);
    g1 *= 1.79284291400159 - 0.85373472095314 * dot(g1, g1);
    g2 *= 1.79284291400159 - 0.85373472095314 * dot(g2, g2);
    g3 *= 1.79284291400159 - 0.85373472095314 * dot(g3, g3);

    vec4 m = max(0.6 - vec4(dot(x0, x0), dot(x1, x1), dot(x2, x2), dot(x3, x3)), 0.0);
    m = m * m;
    return 42.0 * dot(m * m, vec4(dot(g0, x0), dot(g1, x1), dot(g2, x2), dot(g3, x3)));
}

// Five octaves of value noise, normalised by the sum of the weights so it stays in 0..1.
float fbm2(vec2 p) {
    float s = 0.0;
    float a = 0.5;
    for (int k = 0; k < 5; ++k) {
        s += a * vnoise(p);
        p = rot2(0.5) * p * 2.03 + 11.7;
        a *= 0.5;
    }
    return s / 0.96875;
}

// Four octaves of simplex noise mapped to about 0..1.
float fbm3(vec3 p) {
    float s = 0.0;
    float a = 0.5;
    for (int k = 0; k < 4; ++k) {
        s += a * snoise(p);
        p = p * 2.02 + vec3(5.1, 1.7, 9.3);
        a *= 0.5;
    }
    return 0.5 + 0.5 * s / 0.9375;
}

// ---- Colour ----

float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

// Four-stop gradient map over t in 0..1.
vec3 grad4(float t, vec3 a, vec3 b, vec3 c, vec3 d) {
    float s = clamp(t, 0.0, 1.0) * 3.0;
    if (s < 1.0) return mix(a, b, s);
    if (s < 2.0) return mix(b, c, s - 1.0);
    return mix(c, d, s - 2.0);
}

vec3 hex(int h) {
    return vec3(float((h >> 16) & 255), float((h >> 8) & 255), float(h & 255)) / 255.0;
}

// ---- Input and mask ----

// Where uv p of the picture lies in the input texture, no closer to the picture's edge than the
// centres of its edge texels: the host's texture may be larger, and what lies beyond the picture
// must not be filtered in.
vec2 fxPictureUV(vec2 p) {
    vec2 halfTexel = 0.5 / vec2(textureSize(inputTexture, 0));
    return clamp(p * maxUV, halfTexel, maxUV - halfTexel);
}
vec4 srcPM(vec2 p) { return texture(inputTexture, fxPictureUV(p)); }
vec3 srcRGB(vec2 p) { return fxStraight(srcPM(p)); }

// Full-resolution subject mask following Scope, Mask_Source and Luma_Key.
float maskAt(vec2 p) {
    vec4 c = srcPM(p);
    if (Scope < 0.5) return 1.0;
    int m = int(Mask_Source + 0.5);
    if (m == 1) {
        return smoothstep(Luma_Key - 0.04, Luma_Key + 0.04, luma(fxStraight(c))) * step(1e-4, c.a);
    }
    return c.a;
}

// ---- Premultiplied compositing ----

vec4 outPM(vec3 c, float a) {
    float k = clamp(a, 0.0, 1.0);
    return vec4(clamp(c, 0.0, 1.0) * k, k);
}

// Final guard: no NaN or infinity, channels in 0..1 and colour never above coverage.
vec4 safePM(vec4 c) {
    if (any(isnan(c)) || any(isinf(c))) return vec4(0.0);
    vec4 k = clamp(c, 0.0, 1.0);
    return vec4(min(k.rgb, vec3(k.a)), k.a);
}

vec4 over(vec4 top, vec4 under) { return top + under * (1.0 - top.a); }

// Composites a premultiplied hud over straight colour col with coverage alpha, in place.
void hudOver(inout vec3 col, inout float alpha, vec4 hud) {
    float na = hud.a + alpha * (1.0 - hud.a);
    if (na > 1e-4) col = (hud.rgb + col * alpha * (1.0 - hud.a)) / na;
    alpha = na;
}

// ---- Physics in P space ----

vec2 bodyVelP(vec2 p) {
    vec2 v = bodyVel(p) * 1.6;
    return vec2(v.x * ASPECT(), v.y);
}

vec2 inertiaP(vec2 p) {
    vec2 d = inertiaD(p);
    return vec2(d.x * ASPECT(), d.y) * Inertia;
}
