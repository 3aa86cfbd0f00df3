#version 410 core
// Debris tile lists: one texel per screen tile of `tilePixels` x `tilePixels` output pixels, the
// set of pieces that can change a pixel of that tile in the render pass. Piece 24k + b is bit b
// of channel k. The test is
// conservative and mirrors the render pass's own gates: a piece is left out only when it is dead,
// or when every point of the tile (widened by a pixel against rounding) is beyond its reach and
// beyond where its floor shadow is anything but exactly zero.
// Put in front of this text: the piece layout (kPieces, kPiecesPerChannel, kAtlasGrid) and the
// shared piece projection of debris_piece_reach.glsl with the uniforms it reads.
in vec2 uv;
out vec4 fragColor;

uniform sampler2D s0Tex;  // pos.xy, vel.xy
uniform sampler2D s1Tex;  // life, grav, ang, spin
uniform sampler2D s2Tex;  // size, sd, spawned, lifeS
uniform sampler2D s3Tex;  // z, vz, tilt, tspd
uniform vec2 viewSize;    // the output in pixels
uniform float tilePixels;

// The floor shadow is drawn only below this uv.y.
const float kShadowBand = 0.08;
// A Gaussian exponent below minus this is 0 in 32-bit floats (anything below about -104 is).
const float kShadowCutoff = 200.0;
// Safety on the reach against rounding differences between this pass and the render pass.
const float kReachSlack = 1.001;
const float kReachFloor = 1e-5;

void main() {
    vec2 tile = floor(gl_FragCoord.xy);
    vec2 lo = (tile * tilePixels - 1.0) / viewSize;
    vec2 hi = ((tile + 1.0) * tilePixels + 1.0) / viewSize;
    vec2 pLo = vec2(lo.x * aspect, lo.y);
    vec2 pHi = vec2(hi.x * aspect, hi.y);
    bool shadowRows = lo.y < kShadowBand;
    uvec4 bits = uvec4(0u);

    for (int i = 0; i < kPieces; ++i) {
        ivec2 at = ivec2(i, 0);
        float life = texelFetch(s1Tex, at, 0).r;
        // A dead piece casts no shadow and is skipped by the render pass.
        if (life <= 0.0) continue;
        vec4 S0 = texelFetch(s0Tex, at, 0);
        vec4 S2 = texelFetch(s2Tex, at, 0);
        vec4 S3 = texelFetch(s3Tex, at, 0);
        PieceView view = viewPiece(S0, S2, S3);
        float sz0 = view.size;
        float reach = abs(view.reach) * kReachSlack + kReachFloor;

        // From the projected centre to the nearest point of the tile.
        vec2 d = max(max(pLo - view.centre, view.centre - pHi), 0.0);
        // Written as negations so that a value that is not a number keeps the piece.
        bool reaches = !beyondReach(d, reach);
        bool shadows = shadowRows && !(S0.y - 0.03 >= 0.2) && !(life < 0.001) &&
                       !(d.x * d.x > kShadowCutoff * max(2.0 * sz0 * sz0, 1e-6));
        if (reaches || shadows) bits[i / kPiecesPerChannel] |= 1u << uint(i % kPiecesPerChannel);
    }
    fragColor = vec4(bits);
}
