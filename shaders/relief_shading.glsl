// Relief ("Studio 3D") shading: lights a flat picture as a curved solid. The blurred mask channels
// serve as the height field, the luma channel adds fine relief inside the subject, and the body
// velocity swings the key light. Normals: x right, y up, z towards the viewer.

// Central differences of the mask field around uv, shared by the relief functions.
struct FxRelief {
    vec4 F;   // the field at uv
    vec2 gB;  // body height gradient (wide and soft blurs)
    vec2 gL;  // luma relief, inside the subject only
    vec2 gM;  // crisp silhouette edge
};

FxRelief fxReliefAt(vec2 uv) {
    vec2 e = fieldTexel * 2.0;
    vec4 Fx1 = field(uv + vec2(e.x, 0.0));
    vec4 Fx0 = field(uv - vec2(e.x, 0.0));
    vec4 Fy1 = field(uv + vec2(0.0, e.y));
    vec4 Fy0 = field(uv - vec2(0.0, e.y));
    vec4 dx = Fx1 - Fx0;
    vec4 dy = Fy1 - Fy0;
    FxRelief r;
    r.F = field(uv);
    r.gB = vec2(0.65 * dx.b + 0.35 * dx.g, 0.65 * dy.b + 0.35 * dy.g);
    r.gL = vec2(dx.a, dy.a) * step(0.2, r.F.r);
    r.gM = vec2(dx.r, dy.r);
    return r;
}

// Light relief on straight colour; neutral on flat input (the flat references cancel).
vec3 vol3D(vec3 col, vec2 uv, float amt) {
    if (amt <= 0.001) return col;
    FxRelief r = fxReliefAt(uv);
    vec3 N = normalize(vec3(-(7.0 * r.gB + 1.2 * r.gM + 1.8 * r.gL), 1.0));
    vec3 Ld = normalize(vec3(-0.45, 0.55, 0.7));
    vec3 H = normalize(Ld + vec3(0.0, 0.0, 1.0));
    float flatD = 0.3 + Ld.z;
    float flatS = pow(H.z, 40.0);
    float dif = (0.3 + clamp(dot(N, Ld), 0.0, 1.0)) / flatD;
    float rim = pow(1.0 - clamp(N.z, 0.0, 1.0), 1.6);
    float spc = max(pow(clamp(dot(N, H), 0.0, 1.0), 40.0) - flatS, 0.0);
    float ao = r.F.b > 0.98 ? 1.0 : 0.55 + 0.45 * smoothstep(0.0, 0.6, r.F.b);
    vec3 lit = col * dif * ao + (0.6 * col + 0.4) * rim * 0.7 + vec3(spc) * 0.55;
    return mix(col, lit, amt * smoothstep(0.02, 0.25, r.F.r + 0.5 * r.F.g));
}

vec4 vol3DPM(vec4 pm, vec2 uv, float amt) { return vec4(vol3D(fxStraight(pm), uv, amt) * pm.a, pm.a); }

// The wide blur at the four taps 1.5 field texels across uv (+x, -x, +y, -y): the tube's slope
// and the outline's gradient both read these.
vec4 fxWideAcross(vec2 uv) {
    vec2 e = fieldTexel * 1.5;
    return vec4(field(uv + vec2(e.x, 0.0)).b, field(uv - vec2(e.x, 0.0)).b,
                field(uv + vec2(0.0, e.y)).b, field(uv - vec2(0.0, e.y)).b);
}

// Shape of a glossy tube along the wide-blur level cb of the subject's outline, from the wide blur
// b at uv and across it (fxWideAcross): (slope x, slope y, profile coordinate w, lumps nz). The
// tube covers the pixel where w > 0; the terms go on smoothly beyond, so that a filtered read
// across the tube's border stays right.
vec4 fxTubeShapeOf(vec2 uv, float width, float inset, float lumpy, float b, vec4 across) {
    if (width <= 0.001) return vec4(0.0);
    float hw = 0.05 + 0.14 * width;
    float cb = 0.5 + 0.2 * inset;
    vec2 pp = uv * vec2(ASPECT(), 1.0);
    float nz = (fbm2(7.0 * pp + vec2(0.0, 0.1 * time)) - 0.5) * lumpy * 1.2;
    float w = 1.0 - abs(b - cb) / hw + nz;
    vec4 d = abs(across - cb);
    return vec4(vec2(d.x - d.y, d.z - d.w) / hw * 5.0, w, nz);
}

vec4 fxTubeShape(vec2 uv, float width, float inset, float lumpy) {
    return fxTubeShapeOf(uv, width, inset, lumpy, field(uv).b, fxWideAcross(uv));
}

// The tube's premultiplied colour from its shape, between the colours c0 and c1 with highlight hi.
vec4 fxTubeColour(vec4 shape, vec3 c0, vec3 c1, vec3 hi, float gloss) {
    float w = shape.z;
    float prof = sqrt(clamp(w, 0.0, 1.0));
    vec3 N = normalize(vec3(shape.xy / max(prof, 0.2) + 0.6 * vec2(shape.w), 1.0));
    vec3 Ld = normalize(vec3(-0.4, 0.6, 0.7));
    float df = max(dot(N, Ld), 0.0);
    float sp = pow(max(dot(reflect(-Ld, N), vec3(0.0, 0.0, 1.0)), 0.0), 20.0 + 60.0 * gloss);
    float fr = (1.0 - N.z) * (1.0 - N.z);
    vec3 col = mix(c0, c1, df) * (0.45 + 0.7 * df) + hi * sp * (0.4 + gloss) + c1 * fr * 0.35;
    float al = smoothstep(0.0, 0.15, w);
    return vec4(col * al, al);
}

// A glossy tube along the wide-blur level cb of the subject's outline.
vec4 rimTube3(vec2 uv, float width, vec3 c0, vec3 c1, vec3 hi, float gloss, float inset,
              float lumpy) {
    return fxTubeColour(fxTubeShape(uv, width, inset, lumpy), c0, c1, hi, gloss);
}

// What make3DPM reads of the fields at a position, before any light. All of it follows the smooth
// fields, so it can be computed on a coarser grid and read back filtered; the lighting, whose
// highlights are far sharper than the fields, runs on what is read back.
struct FxReliefTerms {
    vec2 slope;    // the body's height gradient, before the relief amount scales it
    vec2 bodyVel;  // the body velocity the key light swings against
    float ao;      // occlusion, darkening the creases near the outline
    vec4 tube;     // the rim tube's shape (fxTubeShape)
    float shadow;  // the drop shadow's alpha before the figure covers it
    vec2 inward;   // where, relative to the position, the tube takes the source's colour
};

FxReliefTerms fxReliefTerms(vec2 uv, float edge, float shadow) {
    FxRelief r = fxReliefAt(uv);
    FxReliefTerms t;
    t.slope = 7.5 * r.gB + 2.2 * r.gL;
    t.bodyVel = bodyVel(uv);
    t.ao = mix(0.55, 1.0, smoothstep(0.45, 0.92, r.F.b));
    vec4 across = fxWideAcross(uv);
    t.tube = fxTubeShapeOf(uv, edge, 0.35, 0.55, r.F.b, across);

    // Soft and contact shadow falling down and to the right, away from the key light.
    float sh = 0.55 * smoothstep(0.05, 0.55, field(uv - vec2(0.02, -0.032)).b) +
               0.35 * smoothstep(0.3, 0.6, field(uv - vec2(0.004, -0.006)).b);
    t.shadow = clamp(sh * shadow, 0.0, 0.9);

    // fieldGrad(uv, 2) from the taps the tube read.
    vec2 g = vec2(across.x - across.y, across.z - across.w) / (3.0 * fieldTexel);
    t.inward = length(g) > 1e-3 ? normalize(g) * 0.015 : vec2(0.0);
    return t;
}

// Lights the effect output fx at uv with terms of fxReliefTerms: the lit figure, its rim tube in
// the effect's own material and the drop shadow (premultiplied).
vec4 fxReliefShade(vec4 fx, vec2 uv, float relief, FxReliefTerms t) {
    vec3 N = normalize(vec3(-t.slope * relief, 1.0));

    vec3 c = fxStraight(fx);
    float cm = max(c.r, max(c.g, c.b));
    vec3 hueC = cm > 1e-3 ? c / cm : vec3(1.0);

    // Warm key light swinging against the body's motion, a back light and a soft fill.
    vec2 bv = t.bodyVel * 1.6;
    vec3 V = vec3(0.0, 0.0, 1.0);
    vec3 Lk = normalize(vec3(-0.45 - 0.5 * bv.x, 0.62 - 0.5 * bv.y, 0.62));
    vec3 Lr = normalize(vec3(0.75, 0.25, -0.35));
    vec3 Lf = normalize(vec3(0.5, -0.3, 0.8));

    float dk = max(dot(N, Lk), 0.0);
    float df = max(dot(N, Lf), 0.0);
    float wrapR = clamp((dot(N, Lr) + 0.55) / 1.55, 0.0, 1.0);
    float edgeOn = 1.0 - max(N.z, 0.0);
    float fres = edgeOn * edgeOn * sqrt(edgeOn);
    // The two highlight powers (14 and 110) by repeated squaring, sharing their factors.
    vec3 Hk = normalize(Lk + V);
    float h2 = max(dot(N, Hk), 0.0);
    h2 *= h2;
    float h4 = h2 * h2;
    float h8 = h4 * h4;
    float h32 = (h8 * h8) * (h8 * h8);
    float broad = h8 * h4 * h2;
    float coat = h32 * h32 * h32 * broad;

    vec3 lit = c * (vec3(1.0, 0.96, 0.9) * dk + vec3(0.75, 0.85, 1.0) * df * 0.28 + 0.4) * t.ao +
               vec3(1.0, 0.97, 0.92) * (0.95 * coat + 0.18 * broad) +
               mix(vec3(0.65, 0.8, 1.0), hueC, 0.65) * fres * wrapR * 0.9;
    lit = 1.0 - exp(-1.7 * lit);
    float y = luma(lit);
    lit = y + 1.18 * (lit - y);
    vec4 figure = vec4(mix(c, lit, clamp(1.1 * relief, 0.0, 1.0)) * fx.a, fx.a);

    // The tube is tinted from just inside the outline where the effect leaves it uncovered.
    vec4 s4 = srcPM(uv + t.inward);
    vec3 tint = fx.a > 0.25 ? c : (s4.a > 1e-3 ? s4.rgb / s4.a : vec3(0.6));
    vec4 rim = fxTubeColour(t.tube, 0.3 * tint, 1.15 * tint + 0.05, vec3(1.0), 0.9);
    vec4 res = over(rim, figure);
    return over(res, vec4(0.0, 0.0, 0.0, t.shadow * (1.0 - res.a)));
}

// The lit figure of the effect output fx, its rim tube and its drop shadow (premultiplied).
vec4 make3DPM(vec4 fx, vec2 uv, float relief, float edge, float shadow) {
    return fxReliefShade(fx, uv, relief, fxReliefTerms(uv, edge, shadow));
}

// The relief terms packed into three colour targets by the relief pass, and read back filtered.
uniform sampler2D reliefLight;
uniform sampler2D reliefTube;
uniform sampler2D reliefEdge;

void fxPackRelief(FxReliefTerms t, out vec4 light, out vec4 tube, out vec4 edge) {
    light = vec4(t.slope, t.bodyVel);
    tube = t.tube;
    edge = vec4(t.ao, t.shadow, t.inward);
}

FxReliefTerms fxReliefTermsRead(vec2 uv) {
    vec2 q = clamp(uv, 0.0, 1.0);
    vec4 light = texture(reliefLight, q);
    vec4 edge = texture(reliefEdge, q);
    FxReliefTerms t;
    t.slope = light.rg;
    t.bodyVel = light.ba;
    t.ao = edge.r;
    t.tube = texture(reliefTube, q);
    t.shadow = edge.g;
    t.inward = edge.ba;
    return t;
}
