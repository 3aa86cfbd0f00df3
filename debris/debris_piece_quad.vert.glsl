#version 410 core
// Debris piece quads, drawn as 2 kPieces instances of an eight-vertex strip without attributes:
// an octagon, or a box whose last four vertices repeat its last corner. Instance i below kPieces
// covers every pixel that piece i can change: the octagon around the disc of its reach, or, for
// the shapes whose coverage is bounded here (puffs and streaks), the smaller octagon around the
// puff's ellipse or box around the streak along its motion, outside which its coverage stays
// below the piece program's cut. Instance kPieces + i covers where the floor shadow of piece i is
// anything but exactly zero. The pieces in front of the subject and the floor shadows are drawn
// in one draw, the pieces behind it in another (`pieceSide`). A quad with nothing to draw (a dead
// piece, a piece of the other draw, a piece too high for a shadow) collapses to a point. Each quad is widened by two pixels against rounding at its edges. Every quad hands the piece program its piece's values
// that do not change across the quad (debris_piece_reach.glsl).
// Put in front of this text: the material's constants (DEBRIS_MATERIAL), the piece layout
// (kPieces, kAtlasGrid) and the shared piece projection of
// debris_piece_reach.glsl with the uniforms it reads.
flat out int piece;
flat out int shadowQuad;

uniform sampler2D s0Tex;  // pos.xy, vel.xy
uniform sampler2D s1Tex;  // life, grav, ang, spin
uniform sampler2D s2Tex;  // size, sd, spawned, lifeS
uniform sampler2D s3Tex;  // z, vz, tilt, tspd
uniform vec2 viewSize;    // the output in pixels
uniform int pieceSide;    // 0: the pieces in front of the subject and the shadows; 1: those behind

// A Gaussian exponent below minus this is 0 in 32-bit floats (anything below about -104 is).
const float kShadowCutoff = 200.0;
// The floor shadow is drawn only below this uv.y, around this height.
const float kShadowBand = 0.08;
const float kShadowLine = 0.03;

// Coverage at or below this is not drawn (the piece program's cut).
const float kCut = 0.001;
// The shape's term and the fading blob's are each kept below this share of the cut, with room
// for rounding.
const float kShareOfCut = 0.4;

// The box corner of this vertex; the strip's vertices past the fourth repeat the last corner and
// add no area.
vec2 cornerOfVertex() {
    int v = min(gl_VertexID, 3);
    return vec2(float(v & 1), float(v >> 1));
}

// The quad from `lo` to `hi` in uv, two pixels wider on every side; the corner of this vertex.
vec4 cornerOf(vec2 lo, vec2 hi) {
    vec2 pixel = 2.0 / viewSize;
    vec2 at = mix(lo - pixel, hi + pixel, cornerOfVertex());
    return vec4(2.0 * at - 1.0, 0.0, 1.0);
}

// The largest distance r at which peak * exp(-k * max(r - offset, 0)^2) still exceeds `least`;
// 0 when it never does.
float gaussianReach(float peak, float k, float offset, float least) {
    float q = log(max(peak, 1e-30) / least) / k;
    return q > 0.0 ? offset + sqrt(q) : 0.0;
}

// A box along the unit direction `e` around `centre`, in frame heights: from `back` behind to
// `ahead` in front along e, `side` to either side; the corner of this vertex, in clip space.
vec4 boxCorner(vec2 centre, vec2 e, float back, float ahead, float side) {
    float margin = 2.0 / viewSize.y;
    vec2 corner = cornerOfVertex();
    vec2 p = centre + e * mix(-back - margin, ahead + margin, corner.x) +
             vec2(-e.y, e.x) * mix(-side - margin, side + margin, corner.y);
    return vec4(2.0 * vec2(p.x / aspect, p.y) - 1.0, 0.0, 1.0);
}

// The octagon around the ellipse of half-axes `along` (along the unit direction `e`) and `side`
// about `centre`, in frame heights, widened by two pixels: the vertex of this strip vertex, in clip
// space. Its sides lie in the eight directions 45 degrees apart, each at the widened ellipse's
// extent in that direction, so it holds every point within two pixels of the ellipse.
vec4 octagonCorner(vec2 centre, vec2 e, float along, float side) {
    float margin = 2.0 / viewSize.y;
    // The extents along e, along the diagonals and across e.
    vec3 h = vec3(along, sqrt(0.5 * (along * along + side * side)), side) + margin;
    float diagonal = sqrt(2.0) * h.y;
    // The strip zigzags between the octagon's halves on either side of the axis along e.
    int column = gl_VertexID >> 1;
    vec2 corner = column == 0   ? vec2(h.x, diagonal - h.x)
                  : column == 1 ? vec2(diagonal - h.z, h.z)
                  : column == 2 ? vec2(h.z - diagonal, h.z)
                                : vec2(-h.x, diagonal - h.x);
    if ((gl_VertexID & 1) == 0) corner.y = -corner.y;
    vec2 p = centre + e * corner.x + vec2(-e.y, e.x) * corner.y;
    return vec4(2.0 * vec2(p.x / aspect, p.y) - 1.0, 0.0, 1.0);
}

// Whether the piece's shape has a bound here; if so, the box, in piece sizes, outside which its
// coverage stays below the cut: `extent` = (behind, ahead, to the side) along `e`, and `size` the
// piece size in frame heights. Mirrors the piece program: the size at this life, the motion blur's
// squeeze, and every factor of at most 1 that the coverage is multiplied by after the shape.
bool boundedShape(PieceView view, float life, float z, out vec2 e, out vec3 extent,
                  out float size) {
    e = view.speed > 1e-4 ? view.velocity / view.speed : vec2(0.0, 1.0);
    extent = vec3(0.0);
    size = 0.0;
    // Flutter and the pixel grid move the picture off the centre: no bound for those.
    if (mFlutA != 0.0 || mQuant > 0.5) return false;
    float endB = 1.0 - smoothstep(0.0, 0.5, life);
    float expand = 1.0 + mExpand * (1.0 - life);
    size = max(view.size * expand * (1.0 + 0.35 * endB), 1e-6);
    float blurLen = view.speed * lastDt * 0.5 / max(size, 1e-4);
    float dof = clamp(0.35 * abs(z), 0.0, 0.6);
    float after = (1.0 - 0.85 * endB) * (1.0 - 0.35 * dof) * smoothstep(0.0, 0.3, life) /
                  (1.0 + 0.3 * blurLen);
    float least = kShareOfCut * kCut / max(after, 1e-30);
    // The fading blob, at most 0.35 endB 0.85 exp(-1.6 r^2).
    float blob = gaussianReach(0.35 * 0.85 * endB, 1.6, 0.0, least);
    if (mShape == 4) {
        // Three lobes of weights 1, 0.7 and 0.6 and exponents 2.2, 3 and 3.5, centred 0, 0.45 and
        // 0.4 sizes from the piece, thinned as the puff swells. Where their sum reaches `least`,
        // one of them reaches a third of it.
        float peak = 0.32 / (expand * expand);
        float third = least / 3.0;
        float r = max(max(gaussianReach(peak, 2.2, 0.0, third),
                          gaussianReach(0.7 * peak, 3.0, 0.45, third)),
                      max(gaussianReach(0.6 * peak, 3.5, 0.4, third), blob));
        // The motion blur squeezes the picture along the motion, so it reaches further that way.
        float along = view.speed > 1e-4 ? r * (1.0 + blurLen) : r;
        extent = vec3(along, along, r);
        return true;
    }
    if (mShape == 6) {
        // A streak exp(-6 across^2) from len sizes behind to 0.3 len ahead.
        float len = 1.0 + 14.0 * mStretch * view.speed + blurLen;
        float side = least < 1.0 ? sqrt(log(1.0 / least) / 6.0) : 0.0;
        extent = side > 0.0 ? vec3(len, 0.3 * len, side) : vec3(0.0);
        extent = max(extent, vec3(blob));
        return true;
    }
    return false;
}

// The piece's values for the piece program: its projection, and its angles, flutter and puff lobes
// at its age.
void handOver(PieceView view, vec4 S0, vec4 S1, vec4 S2, vec4 S3) {
    float life = S1.r;
    float ph = S2.y;
    float age = (1.0 - life) * mLife;
    pieceMotion = vec4(view.centre, view.velocity);
    pieceScale = vec4(view.persp, view.speed, view.size, view.reach);
    pieceLife = vec4(life, ph, S3.x, S0.y);
    float ang = mFlutW > 0.0 ? S1.z + 0.7 * sin(mFlutW * age + 1.3 * ph) : S1.z;
    float tilt = mFlutW > 0.0 ? S3.z + 0.9 * sin(0.7 * mFlutW * age + ph) : S3.z;
    pieceTurn = vec4(cos(ang), sin(ang), cos(tilt), sin(tilt));
    pieceSway = vec2(mFlutA / max(mFlutW, 1e-3) * sin(mFlutW * age + ph), 0.0) * view.persp;
    float rot = age * (0.6 + 0.4 * fract(ph));
    pieceLobes = vec4(0.45 * vec2(cos(ph + rot), sin(ph + rot)),
                      0.4 * vec2(cos(1.7 * ph - rot), sin(1.7 * ph - rot)));
}

void main() {
    piece = gl_InstanceID % kPieces;
    shadowQuad = gl_InstanceID / kPieces;
    ivec2 at = ivec2(piece, 0);
    vec4 S0 = texelFetch(s0Tex, at, 0);
    vec4 S1 = texelFetch(s1Tex, at, 0);
    vec4 S2 = texelFetch(s2Tex, at, 0);
    vec4 S3 = texelFetch(s3Tex, at, 0);
    PieceView view = viewPiece(S0, S2, S3);
    handOver(view, S0, S1, S2, S3);
    float life = S1.r;
    // Outside the clip volume and of no area.
    gl_Position = vec4(-2.0, -2.0, 0.0, 1.0);
    if (shadowQuad == 0) {
        if (life <= 0.0) return;
        // The piece program's test for a piece in front.
        if ((S3.x < -0.05) != (pieceSide == 0)) return;
        // Written as a negation so that a reach that is not a number draws over everything.
        float reach = abs(view.reach);
        if (!(reach < 4.0)) reach = 4.0 + aspect;
        vec2 e;
        vec3 extent;
        float size;
        if (boundedShape(view, life, S3.x, e, extent, size)) {
            // Slack against rounding between this program and the piece program.
            extent *= 1.01 * size;
            // The smaller of the box and the reach's square; the piece program cuts at the reach.
            if (all(lessThan(extent, vec3(4.0))) &&
                (extent.x + extent.y) * extent.z < 2.0 * reach * reach) {
                if (max(extent.x + extent.y, extent.z) <= 0.0) return;
                // A puff reaches as far behind as ahead: an ellipse.
                gl_Position = mShape == 4 ? octagonCorner(view.centre, e, extent.x, extent.z)
                                          : boxCorner(view.centre, e, extent.x, extent.y, extent.z);
                return;
            }
        }
        gl_Position = octagonCorner(view.centre, vec2(1.0, 0.0), reach, reach);
    } else {
        if (!(S0.y - kShadowLine < 0.2) || life < 0.001) return;
        float sz0 = view.size;
        float spread = sqrt(kShadowCutoff * max(2.0 * sz0 * sz0, 1e-6));
        vec2 lo = vec2(view.centre.x - spread, max(kShadowLine - 0.2 * spread, 0.0));
        vec2 hi = vec2(view.centre.x + spread, min(kShadowLine + 0.2 * spread, kShadowBand));
        gl_Position = cornerOf(vec2(lo.x / aspect, lo.y), hi / vec2(aspect, 1.0));
    }
}
