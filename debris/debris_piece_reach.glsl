// Where a piece shows on the screen and how far from its centre it can change a pixel: the one
// projection of the piece quads and the piece program, so that a piece's quad never leaves out a
// pixel the piece would change; and the per-piece values the quads hand to the piece program.
// Positions are in frame heights, x scaled by the aspect.
uniform float aspect;
uniform float lastDt;
// The material: constants in the programs built for one material (DEBRIS_MATERIAL), so that they
// hold only its shape's code with its values folded in.
#ifndef DEBRIS_MATERIAL
uniform float mStretch;
uniform float mExpand;
uniform float mFlutA;
uniform float mLife;
uniform float mTwinkle;
uniform float mAdditive;
uniform float mQuant;
uniform float mFlutW;
uniform int mShape;
#endif

// What the piece program needs of a piece that does not change across its quad: worked out once
// per piece by the quad program and read flat by the piece program. PIECE_STORAGE is `out` in the
// quad program and `in` in the piece program.
flat PIECE_STORAGE vec4 pieceMotion;  // projected centre, projected velocity
flat PIECE_STORAGE vec4 pieceScale;   // perspective scale, speed, projected size, reach
flat PIECE_STORAGE vec4 pieceLife;    // life, phase, depth z, height pos.y
flat PIECE_STORAGE vec4 pieceTurn;    // cos and sin of the angle, cos and sin of the tilt
flat PIECE_STORAGE vec2 pieceSway;    // flutter offset from the centre
flat PIECE_STORAGE vec4 pieceLobes;   // the centres of a puff's two circling lobes, in sizes

// Camera distance from the subject's plane, in frame heights.
const float kCameraDistance = 2.0;

struct PieceView {
    float persp;     // the perspective scale of the piece's depth
    vec2 centre;     // projected centre
    vec2 velocity;   // projected velocity
    float speed;     // length of the projected velocity
    float size;      // projected size
    float reach;     // distance from the centre beyond which the piece draws nothing
};

// The piece of state texels S0 (pos.xy, vel.xy), S2 (size, ...) and S3 (z, ...) as seen.
PieceView viewPiece(vec4 S0, vec4 S2, vec4 S3) {
    PieceView v;
    vec2 C = vec2(0.5 * aspect, 0.5);
    v.persp = kCameraDistance / max(kCameraDistance + S3.x, 0.35);
    v.centre = C + (vec2(S0.x * aspect, S0.y) - C) * v.persp;
    v.velocity = vec2(S0.z * aspect, S0.w) * v.persp;
    v.speed = length(v.velocity);
    v.size = S2.x * v.persp;
    v.reach = v.size * (1.0 + 8.0 * mStretch * v.speed) * (1.0 + mExpand) * 1.7 + 0.2 * mFlutA +
              1.5 * v.speed * lastDt;
    return v;
}

// True when an offset `d` from the centre lies beyond `reach`.
bool beyondReach(vec2 d, float reach) {
    return dot(d, d) > reach * reach;
}
