// Pulsetrail look: the tinted echo under the live picture, white squares flashing on the subject
// every quarter bar, and the whole blended with the untouched input by Mix.

uniform sampler2D echoTex;

// Opens the entry point: this pixel in uv and P space, one pixel in uv, the input here.
#define SETUP vec2 uv = i_uv / maxUV; vec2 P = toP(uv); vec2 tx = 1.0 / resolution; vec4 s4 = srcPM(uv); float a = s4.a; vec3 s = fxStraight(s4); float L = luma(s);

vec3 hsv2rgb(vec3 c) {
    vec3 p = abs(fract(c.x + vec3(0.0, 2.0 / 3.0, 1.0 / 3.0)) * 6.0 - 3.0);
    return c.z * mix(vec3(1.0), clamp(p - 1.0, 0.0, 1.0), c.y);
}

vec3 hueRGB(float h, float sat) { return hsv2rgb(vec3(fract(h), sat, 1.0)); }

// Straight colour col with coverage alpha, blended with the untouched input by Mix and guarded.
vec4 finish(vec3 col, float alpha, vec2 uv) {
    vec4 o = srcPM(uv);
    vec3 c = mix(fxStraight(o), clamp(col, 0.0, 1.0), Mix);
    float aa = mix(o.a, clamp(alpha, 0.0, 1.0), Mix);
    return safePM(vec4(c * aa, aa));
}

void main() {
    SETUP

    // The echo covers exactly the picture, so uv needs no maxUV.
    vec4 e = texture(echoTex, uv);
    vec3 ec = fxStraight(e);
    vec3 tr = mix(ec, luma(ec) * hueRGB(Hue, 0.6) * 1.35, Tint);
    vec4 trail = vec4(tr * e.a, e.a) * 0.9;

    // Nearly transparent live pixels let the trail show through.
    vec4 cur = s4;  // the live picture SETUP already read
    vec4 o = over(cur * step(0.02, cur.a), trail);

    // A new random set of cells lights on every quarter bar and fades until the next one. The
    // hash of cell (0, 0) in the first quarter bar is exactly 0, so Hits 0 must be excluded.
    float bt = floor(beatClock * 4.0);
    vec2 cid = floor(P / 0.12);
    float lit = Hits > 0.0 ? step(hash21(cid + bt), Hits * 0.08) : 0.0;
    float sq = lit * (1.0 - fract(beatClock * 4.0)) * step(0.5, maskAt(uv));
    o = over(vec4(sq), o);

    fragColor = finish(fxStraight(o), o.a, uv);
}
