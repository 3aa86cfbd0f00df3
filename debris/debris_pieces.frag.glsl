#version 410 core
// Debris pieces: one fragment of one piece's quad (debris_piece_quad.vert.glsl). Shapes the piece
// by the material, lights it like a small object in the room, blurs it along its motion and writes
// what it adds to each of the four piece layers, which the quads' blending gathers in piece order:
// premultiplied colour "over" in front of the subject (0) and behind it (1), glow added up in
// front (2, rgb) and behind (3, rgb), and the floor shadow, the largest of all (2, alpha); the
// framebuffer of the piece's side takes only the two layers of that side. The floor shadow is
// drawn by a quad of its own per piece, which writes nothing else.
// Put in front of this text: the material's constants (DEBRIS_MATERIAL), the piece layout
// (kPieces, kAtlasGrid) and the shared piece projection of
// debris_piece_reach.glsl with the uniforms it reads.
flat in int piece;
flat in int shadowQuad;
layout(location = 0) out vec4 frontOut;
layout(location = 1) out vec4 backOut;
layout(location = 2) out vec4 glowFrontShadowOut;
layout(location = 3) out vec4 glowBackOut;

uniform sampler2D fxTex;
uniform sampler2D atlasTex;
uniform vec2 viewSize;  // the output in pixels
uniform float ptime;

// Key light, close to the relief shading's key light at rest; used as it stands.
const vec3 kKeyLight = vec3(-0.4472, 0.6202, 0.6202);
const vec3 kViewer = vec3(0.0, 0.0, 1.0);
// The flicker of square pixels repeats after this many slots (about 66 seconds).
const int kFlickerSlots = 997;

// Straight colour of a premultiplied one, or `d` where it is almost transparent.
vec3 unpm(vec4 c, vec3 d) {
    return c.a > 1e-3 ? c.rgb / c.a : d;
}

// An angle that is defined everywhere, also at the origin.
float satan(float y, float x) {
    return abs(x) + abs(y) < 1e-20 ? 0.0 : atan(y, x);
}

// The piece's picture; at (0.5, 0.5) its average colour.
vec4 atlasAt(vec2 tile, vec2 local) {
    return texture(atlasTex, (tile + local) / vec2(kAtlasGrid));
}

// Local frame of a piece that is oriented along its motion: along, across, in sizes.
vec2 alongMotion(vec2 dp, vec2 e, float sz) {
    return vec2(dot(dp, e), e.x * dp.y - e.y * dp.x) / sz;
}

// The floor shadow of a piece close to the floor, only in the bottom of the picture.
float floorShadow(vec2 P, vec2 uv, vec2 centre, float sz0, float height, float life) {
    if (height >= 0.2 || uv.y >= 0.08) return 0.0;
    vec2 sp = vec2(P.x - centre.x, 5.0 * (P.y - 0.03));
    return exp(-dot(sp, sp) / max(2.0 * sz0 * sz0, 1e-6)) * exp(-12.0 * max(height, 0.0)) *
           step(0.001, life) * 0.5;
}

void main() {
    vec2 uv = gl_FragCoord.xy / viewSize;
    vec2 P = vec2(uv.x * aspect, uv.y);
    int i = piece;
    vec2 cp = pieceMotion.xy;
    vec2 vP = pieceMotion.zw;
    float spd = pieceScale.y;
    float sz0 = pieceScale.z;
    float life = pieceLife.x;
    float ph = pieceLife.y;
    float height = pieceLife.w;
    if (shadowQuad != 0) {
        frontOut = backOut = glowBackOut = vec4(0.0);
        glowFrontShadowOut =
            vec4(0.0, 0.0, 0.0, floorShadow(P, uv, cp, sz0, height - 0.03, life));
        return;
    }
    vec2 dp0 = P - cp;
    if (beyondReach(dp0, pieceScale.w)) discard;
    if (life <= 0.0) discard;
    bool shiny = mShape == 1 || mShape == 3 || mShape == 8;

    // Bounce light from the effect around the pixel and from the floor below it, for the shapes
    // that are lit (all but the glowing ones) and for droplets.
    bool lit = mShape == 4 ? mAdditive < 0.5 : mShape != 5 && mShape != 6;
    vec3 env = vec3(0.0);
    vec3 floorColour = vec3(0.0);
    if (lit) {
        vec4 envS = texture(fxTex, uv + vec2(0.05 / aspect, 0.0)) +
                    texture(fxTex, uv - vec2(0.05 / aspect, 0.0)) +
                    texture(fxTex, uv + vec2(0.0, 0.05)) + texture(fxTex, uv - vec2(0.0, 0.05));
        env = unpm(0.25 * envS, vec3(0.0)) * min(0.25 * envS.a + 0.15, 1.0);
        floorColour = unpm(texture(fxTex, vec2(uv.x, 0.04)), env);
    }

    float age = (1.0 - life) * mLife;
    float endB = 1.0 - smoothstep(0.0, 0.5, life);
    float sz = max(sz0 * (1.0 + mExpand * (1.0 - life)) * (1.0 + 0.35 * endB), 1e-6);

    vec2 dp = dp0 - pieceSway;
    // One frame of shutter: squeeze the local coordinates along the direction of travel.
    float blurLen = spd * lastDt * 0.5 / max(sz, 1e-4);
    if (spd > 1e-4 && mShape != 3 && mShape != 6) {
        vec2 e = vP / spd;
        dp -= e * dot(dp, e) * (1.0 - 1.0 / (1.0 + blurLen));
    }
    if (mQuant > 0.5) {
        float q = max(sz, 0.004);
        dp = P - (floor(cp / q) + 0.5) * q;
    }

    float ca = pieceTurn.x;
    float sa = pieceTurn.y;
    float ct = pieceTurn.z;
    float st = pieceTurn.w;
    float fore = max(abs(ct), mShape == 2 ? 0.38 : 0.2);
    vec2 l = vec2(ca * dp.x + sa * dp.y, -sa * dp.x + ca * dp.y) / sz;
    vec2 lf = vec2(l.x / fore, l.y);

    vec3 n = normalize(vec3(ca * st, sa * st, ct));
    float dif = abs(dot(n, kKeyLight));
    float backside = ct < 0.0 ? 0.62 : 1.0;

    vec2 tile = vec2(float(i % kAtlasGrid.x), float(i / kAtlasGrid.x));
    vec2 tuv = clamp(0.5 * lf + 0.5, 0.02, 0.98);
    float m = 0.0;
    float thick = 0.0;
    float emissive = 0.0;
    vec4 c = vec4(0.0);

    if (mShape == 0) {
        // Irregular chip.
        float th = satan(lf.y, lf.x);
        float rr = 0.72 + 0.14 * sin(3.0 * th + ph) + 0.08 * sin(5.0 * th + 1.7 * ph);
        float r = length(lf);
        m = 1.0 - smoothstep(rr - 0.06, rr, r);
        thick = 0.35 * smoothstep(rr - 0.12 - 0.25 * (1.0 - fore), rr - 0.04, r);
        c = atlasAt(tile, tuv);
    } else if (mShape == 1) {
        // Cut polygon of 3, 4 or 5 sides with a polished edge.
        float nn = 3.0 + floor(3.0 * fract(0.37 * ph));
        float th = satan(lf.y, lf.x) + ph;
        float rp = cos(3.14159 / nn) / cos(mod(th, 6.28318 / nn) - 3.14159 / nn);
        float r = length(lf);
        m = 1.0 - smoothstep(0.82 * rp - 0.03, 0.82 * rp, r);
        thick = smoothstep(0.82 * rp - 0.1 - 0.35 * (1.0 - fore), 0.82 * rp - 0.02, r);
        c = atlasAt(tile, tuv);
        c.rgb += 0.3 * thick * c.a;
    } else if (mShape == 2) {
        // Leaf with a bright midrib.
        float w = 0.42 * pow(max(1.0 - lf.y * lf.y, 0.0), 0.7);
        m = (1.0 - smoothstep(w - 0.05, w, abs(lf.x))) * step(abs(lf.y), 1.0);
        thick = 0.25 * smoothstep(w - 0.1, w - 0.02, abs(lf.x));
        c = atlasAt(tile, tuv);
        c.rgb *= 0.85 + 0.3 * smoothstep(-0.4, 0.4, lf.x);
        c.rgb += vec3(0.12, 0.14, 0.05) * exp(-90.0 * lf.x * lf.x) * c.a;
    } else if (mShape == 3) {
        // Clear droplet stretched along its motion, with its own lighting.
        vec2 e = spd > 1e-4 ? vP / spd : vec2(0.0, -1.0);
        vec2 q = alongMotion(dp, e, sz);
        q.x /= 1.0 + 8.0 * mStretch * spd + blurLen;
        float r = length(q);
        m = 1.0 - smoothstep(0.85, 1.0, r);
        vec3 body = unpm(atlasAt(tile, vec2(0.5)), vec3(0.6));
        vec3 nd = vec3(0.9 * q, sqrt(max(1.0 - 0.81 * dot(q, q), 0.0)));
        float fr = pow(1.0 - nd.z, 3.0);
        vec3 col = mix(1.05 * body + 0.08, env + 0.6 * body + 0.25, fr) +
                   1.6 * pow(max(dot(reflect(-kKeyLight, nd), kViewer), 0.0), 50.0);
        c = vec4(col, 0.85 + 0.15 * fr);
        n = nd;
        dif = 1.0;
        backside = 1.0;
    } else if (mShape == 4) {
        // Small cloud of three soft lobes circling each other.
        vec2 o1 = pieceLobes.xy;
        vec2 o2 = pieceLobes.zw;
        m = 0.32 * (exp(-2.2 * dot(l, l)) + 0.7 * exp(-3.0 * dot(l - o1, l - o1)) +
                    0.6 * exp(-3.5 * dot(l - o2, l - o2)));
        c = vec4(unpm(atlasAt(tile, clamp(0.15 * l + 0.5, 0.02, 0.98)), vec3(0.5)), 1.0);
        emissive = mAdditive;
    } else if (mShape == 5) {
        // Point of light with a four-ray star.
        float r = length(l);
        float tw = 0.55 + 0.45 * sin(ptime * (14.0 + 10.0 * fract(ph)) + 5.0 * ph);
        m = (exp(-14.0 * r * r) + 0.5 * (exp(-22.0 * abs(l.x)) * exp(-1.5 * l.y * l.y) +
                                         exp(-22.0 * abs(l.y)) * exp(-1.5 * l.x * l.x))) *
            mix(1.0, tw, mTwinkle);
        c = vec4(1.6 * mix(unpm(atlasAt(tile, vec2(0.5)), vec3(1.0)), vec3(1.0), 0.35), 1.0);
        emissive = 1.0;
    } else if (mShape == 6) {
        // Spark streak trailing behind its motion, cooling from white through orange to red.
        vec2 e = spd > 1e-4 ? vP / spd : vec2(0.0, 1.0);
        vec2 q = alongMotion(dp, e, sz);
        float len = 1.0 + 14.0 * mStretch * spd + blurLen;
        float along = clamp(q.x / len, -1.0, 0.3);
        m = exp(-6.0 * q.y * q.y) * smoothstep(-1.0, -0.2, along) *
            (1.0 - smoothstep(0.0, 0.3, q.x / len));
        m *= mix(1.0, 0.7 + 0.3 * sin(30.0 * ptime + 7.0 * ph), mTwinkle);
        float cool = smoothstep(0.0, 1.0, age / max(mLife, 1e-3));
        vec3 hot = 1.8 * mix(unpm(atlasAt(tile, vec2(0.5)), vec3(1.0, 0.7, 0.3)), vec3(1.0, 0.95, 0.8), 0.4);
        c = vec4(mix(hot, vec3(1.0, 0.35, 0.08), 0.6 * cool), 1.0);
        emissive = 1.0;
    } else if (mShape == 7) {
        // Round grain.
        m = 1.0 - smoothstep(0.7, 1.0, length(l));
        c = vec4(unpm(atlasAt(tile, vec2(0.5)), vec3(0.7)) * (0.8 + 0.4 * h21(vec2(float(i), 3.0))), 1.0);
    } else {
        // Square pixel that blinks out in about 18% of the 1/15-second slots. The slot
        // number goes round every 997 slots: the hash multiplies it by hundreds in single
        // precision, and a larger number would leave it no fraction, so the flicker froze.
        if (h21(vec2(float(i), float(int(15.0 * ptime) % kFlickerSlots))) < 0.18) discard;
        vec2 lq = dp / sz;
        float edge = max(abs(lq.x), abs(lq.y));
        m = step(edge, 0.7);
        thick = 0.4 * step(0.55, edge);
        c = atlasAt(tile, clamp(0.5 * lq + 0.5, 0.02, 0.98));
    }

    if (emissive < 0.5 && mShape != 3) {
        vec3 alb = unpm(c, vec3(0.5));
        float nearFloor = exp(-10.0 * max(height - 0.03, 0.0));
        vec3 floorBounce = floorColour * 0.25 * nearFloor;
        vec3 col = alb * (0.34 + 0.8 * dif) * backside + 0.45 * env * alb + floorBounce * alb;
        col = mix(col, 0.55 * col, thick);
        if (shiny) col += pow(max(dot(reflect(-kKeyLight, n), kViewer), 0.0), 40.0) * 0.8;
        c = vec4(min(col, vec3(1.0)) * c.a, c.a);
    }
    c.rgb *= 0.72 + 0.56 * fract(3.17 * ph);

    if (mShape == 4) m /= pow(1.0 + mExpand * (1.0 - life), 2.0);
    if (mShape == 5) m += 0.18 / (1.0 + 10.0 * dot(l, l));

    // The edges soften into a blur while the piece fades out.
    // (Before the last half of the life this leaves m exactly as it is.)
    if (endB > 0.0) {
        float blob = 0.85 * exp(-1.6 * dot(lf, lf));
        m = mix(m, min(m, blob) + 0.35 * blob, endB) * (1.0 - 0.85 * endB);
    }

    // Far pieces are hazier and dimmer.
    float dz = pieceLife.z;
    float dof = clamp(0.35 * abs(dz), 0.0, 0.6);
    m *= 1.0 - 0.35 * dof;
    if (dz > 0.0) c.rgb *= 1.0 - clamp(0.18 * dz, 0.0, 0.45);

    m *= smoothstep(0.0, 0.3, life) / (1.0 + 0.3 * blurLen);
    if (m <= 0.001) discard;

    bool inFront = dz < -0.05;
    vec3 glow = vec3(0.0);
    if (emissive > 0.0) {
        glow = c.rgb * m * emissive;
        c *= 1.0 - emissive;
    }
    c *= m;
    frontOut = inFront ? c : vec4(0.0);
    backOut = inFront ? vec4(0.0) : c;
    glowFrontShadowOut = vec4(inFront ? glow : vec3(0.0), 0.0);
    glowBackOut = vec4(inFront ? vec3(0.0) : glow, 0.0);
}
