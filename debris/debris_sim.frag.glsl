#version 410 core
// Debris simulation: piece i is texel (i, 0) of four kPieces x 1 state textures. Every pass
// computes the whole step of its piece from the previous state and writes the quarter chosen by
// `stage`; all randomness comes from the piece index and `seed`, so the four passes of a frame
// agree.
// Put in front of this text: the piece layout (kPieces, kAtlasGrid).
in vec2 uv;
out vec4 fragColor;

uniform sampler2D s0Tex;  // pos.xy, vel.xy
uniform sampler2D s1Tex;  // life, grav, ang, spin
uniform sampler2D s2Tex;  // size, sd, spawned, lifeS
uniform sampler2D s3Tex;  // z, vz, tilt, tspd
uniform sampler2D fxTex;
uniform sampler2D fieldTex;
uniform sampler2D physTex;
uniform sampler2D motionTex;
uniform float useMotion;
uniform float dt;
uniform float amount;
uniform float inertia;
uniform float seed;
uniform float stage;
uniform float aspect;
uniform float mG, mTau, mInherit, mPop, mSpin, mLife, mSizeMin, mSizeMax, mSpawn, mDrip, mTurb;
uniform float mSizeBy, mRest, mFric, mCollide, mFloor;

// The stored body velocity is scaled by this gain wherever it is used as a velocity.
const float kBodyGain = 1.6;
const float kPi = 3.14159;

float wideBlur(vec2 p) {
    return texture(fieldTex, p).b;
}

// Central differences of the wide blur; it rises towards the inside of the subject.
vec2 blurGradient(vec2 p) {
    const float d = 0.004;
    return vec2(wideBlur(p + vec2(d, 0.0)) - wideBlur(p - vec2(d, 0.0)),
                wideBlur(p + vec2(0.0, d)) - wideBlur(p - vec2(0.0, d)));
}

vec2 bodyVelocity(vec2 p) {
    return texture(physTex, p).rg * kBodyGain;
}

bool finite4(vec4 v) {
    return !any(isnan(v)) && !any(isinf(v));
}

void main() {
    int i = int(gl_FragCoord.x);
    float fi = float(i);
    ivec2 at = ivec2(i, 0);
    vec4 S0 = texelFetch(s0Tex, at, 0);
    vec4 S1 = texelFetch(s1Tex, at, 0);
    vec4 S2 = texelFetch(s2Tex, at, 0);
    vec4 S3 = texelFetch(s3Tex, at, 0);

    vec2 pos = S0.xy;
    vec2 vel = S0.zw;
    float life = S1.x, grav = S1.y, ang = S1.z, spin = S1.w;
    float size = S2.x, sd = S2.y, spawned = 0.0;
    float lifeS = S2.w > 0.1 ? S2.w : 1.0;
    float z = S3.x, vz = S3.y, tilt = S3.z, tspd = S3.w;

    if (life > 0.0) {
        // Drag towards terminal velocity in closed form, so the path does not depend on the frame
        // rate; bigger pieces are heavier for their area and feel the drag later.
        float sizeMid = 0.5 * (mSizeMin + mSizeMax);
        float tau = mTau * clamp(size / max(sizeMid, 1e-4), 0.35, 2.8);
        float k = exp(-dt / tau);
        vec2 gv = vec2(0.0, -grav) * tau;
        vec2 vprev = vel;
        vel = gv + (vprev - gv) * k;
        vel += (vec2(h21(vec2(fi, seed)), h21(vec2(seed, fi + 5.0))) - 0.5) * mTurb *
               vec2(1.0 / aspect, 1.0) * sqrt(dt) * 4.0;
        pos += gv * dt + (vprev - gv) * tau * (1.0 - k);

        // Bounce off the body once the piece is old enough to have left it and flies at its depth.
        float age = (1.0 - life) * mLife;
        if (mCollide > 0.0 && age > 0.08 && abs(z) < 0.28) {
            vec4 Fc = texture(fieldTex, pos);
            vec2 gn = blurGradient(pos);
            vec2 gP = vec2(gn.x / aspect, gn.y);
            float gl = length(gP);
            if (Fc.r > 0.5 && gl > 1e-6) {
                vec2 n = -gP / gl;
                vec2 vP = vec2(vel.x * aspect, vel.y);
                vec2 bP = bodyVelocity(pos) * vec2(aspect, 1.0);
                vec2 vr = vP - bP;
                float vn = dot(vr, n);
                if (vn < 0.0) {
                    vec2 vt = vr - vn * n;
                    float r = mRest * mCollide;
                    float fr = mFric * mCollide;
                    vr = -r * vn * n + vt * (1.0 - fr);
                    spin += (vt.x * n.y - vt.y * n.x) * 40.0 * fr;
                    tspd += abs(vn) * 6.0 * fr;
                    vP = bP + vr;
                    vel = vec2(vP.x / aspect, vP.y);
                }
                float pen = max((Fc.g - 0.5) * 0.03, 0.0) + 0.004;
                pos += vec2(n.x / aspect, n.y) * pen * mCollide;
            }
        }

        if (mFloor > 0.5 && mCollide > 0.0 && grav > 0.05) {
            float fy = 0.03 + 0.5 * size;
            if (pos.y < fy) {
                pos.y = fy;
                if (vel.y < 0.0) {
                    vel.y = -vel.y * mRest;
                    if (vel.y < 0.06) vel.y = 0.0;
                    vel.x *= 1.0 - 0.7 * mFric;
                    spin *= 0.4;
                    tspd *= 0.3;
                }
                vel.x *= exp(-dt * 6.0 * mFric);
                tilt = mix(tilt, floor(tilt / kPi + 0.5) * kPi, 0.25);
            }
        }

        if (mCollide > 0.0) {
            if (pos.x < 0.0 && vel.x < 0.0) {
                pos.x = 0.0;
                vel.x = -vel.x * mRest;
            }
            if (pos.x > 1.0 && vel.x > 0.0) {
                pos.x = 1.0;
                vel.x = -vel.x * mRest;
            }
        }

        vz *= k;
        z = clamp(z + vz * dt, -1.1, 3.0);
        ang += spin * dt;
        spin *= exp(-dt / 1.5);
        tilt += tspd * dt;
        tspd *= exp(-dt / 2.0);

        life -= dt / (mLife * lifeS);
        if (pos.x < -0.2 || pos.x > 1.2 || pos.y < -0.2 || pos.y > 1.35) life = 0.0;
    } else if (h21(vec2(fi, seed)) < min(amount * 0.6 * mSpawn, 0.95)) {
        // Cut a new piece from an opaque part of the output on a moving outline (or, for liquids,
        // from a slow underside); the first of 24 candidate points that qualifies wins.
        for (int k = 0; k < 24; ++k) {
            float fk = float(k);
            vec2 c = vec2(h21(vec2(1.37 * fi + fk, 1.1 * seed)),
                          h21(vec2(2.11 * fk + fi, 1.7 * seed + 3.0)));
            vec2 bv = bodyVelocity(c);
            float spd = length(vec2(bv.x * aspect, bv.y));
            float edge = 1.0 - 2.0 * abs(wideBlur(c) - 0.5);
            float mot = useMotion > 0.5 ? texture(motionTex, c).r : 1.0;
            if (edge < 0.35 || mot < 0.3 || texture(fxTex, c).a < 0.6) continue;
            vec2 gn = blurGradient(c);
            float gl = length(gn);
            vec2 nout = gl > 1e-5 ? -gn / gl : vec2(0.0);
            bool drip = mDrip > 0.0 && nout.y < -0.55 && spd < 0.15;
            if (spd < 0.15 && !drip) continue;
            if (drip && h21(vec2(fi + 3.0, 2.3 * seed)) > 0.25) continue;

            vec4 hh = vec4(h21(vec2(fi, seed + 7.0)), h21(vec2(fi + 9.0, seed)),
                           h21(vec2(seed, 3.0 * fi)), h21(vec2(0.7 * seed, fi + 11.0)));
            float strong = smoothstep(0.15, 1.2, spd);
            vec2 B = bv * mInherit * inertia;
            pos = c;
            if (drip) {
                vel = vec2(0.0, -0.05);
            } else {
                vel = B +
                      nout * (mPop * (0.6 + 0.8 * hh.z) * (0.5 + strong)) *
                          vec2(1.0 / aspect, 1.0) * inertia +
                      (hh.xy - 0.5) * vec2(0.14 / aspect, 0.14) * (0.5 + strong);
            }
            z = 0.0;
            vz = drip ? 0.0 : (hh.w - 0.5) * 2.0 * (1.8 * mPop + 0.15) * (0.4 + strong) * inertia;
            life = 1.0;
            grav = (mG >= 0.0 && mG < 0.5) ? 0.02 + 0.12 * hh.x : mG * (0.8 + 0.4 * hh.x);
            ang = 0.0;
            spin = (hh.y - 0.5) * 2.0 * mSpin * (0.5 + strong);
            tilt = 0.0;
            tspd = (hh.z - 0.5) * 2.0 * (1.2 * mSpin + 0.4) * (0.4 + strong);

            // A violent move makes bigger chunks or smaller drops; then a wide log-normal spread.
            float sMid = 0.5 * (mSizeMin + mSizeMax);
            float target = mSizeBy >= 0.0 ? mSizeMax : mSizeMin;
            size = mix(sMid, target, strong * abs(mSizeBy)) * (0.65 + 0.7 * hh.z);
            size *= exp((hh.w - 0.5) * 1.9);
            size = clamp(size, 0.4 * mSizeMin, 2.0 * mSizeMax);
            // Light pieces are flung harder, heavy ones lag.
            float massK = clamp(size / max(sMid, 1e-4), 0.4, 2.5);
            if (!drip) vel = (vel - B) / sqrt(massK) + B * (0.7 + 0.6 * fract(5.3 * hh.y));
            lifeS = 0.6 + 0.8 * fract(7.31 * hh.x + hh.w);
            sd = 97.0 * hh.x;
            spawned = 1.0;
            break;
        }
    }

    vec4 o0 = vec4(pos, vel);
    vec4 o1 = vec4(max(life, 0.0), grav, ang, spin);
    vec4 o2 = vec4(size, sd, spawned, lifeS);
    vec4 o3 = vec4(z, vz, tilt, tspd);
    // A piece whose step went non-finite dies with a cleared state, so no NaN outlives its frame.
    if (!(finite4(o0) && finite4(o1) && finite4(o2) && finite4(o3))) {
        o0 = o1 = o2 = o3 = vec4(0.0);
    }
    fragColor = stage < 0.5 ? o0 : stage < 1.5 ? o1 : stage < 2.5 ? o2 : o3;
}
