#version 410 core
// Piece atlas: one tile per piece, in a grid of kAtlasGrid tiles. A piece born this frame has its
// tile filled with the effect output around its birth point (the square of its half-size); every
// other tile is copied forward unchanged, so a piece keeps its picture while the effect
// underneath changes.
// Put in front of this text: the piece layout (kPieces, kAtlasGrid).
in vec2 uv;
out vec4 fragColor;

uniform sampler2D fxTex;
uniform sampler2D prevAtlas;
uniform sampler2D s0Tex;  // the new state: birth point
uniform sampler2D s2Tex;  // the new state: size and spawned flag
uniform float aspect;

void main() {
    vec2 tiles = vec2(kAtlasGrid);
    ivec2 t = clamp(ivec2(floor(uv * tiles)), ivec2(0), kAtlasGrid - 1);
    int i = kAtlasGrid.x * t.y + t.x;
    vec4 S2 = texelFetch(s2Tex, ivec2(i, 0), 0);
    if (S2.b < 0.5) {
        fragColor = texelFetch(prevAtlas, ivec2(gl_FragCoord.xy), 0);
        return;
    }
    vec2 loc = fract(uv * tiles) * 2.0 - 1.0;
    vec2 c = texelFetch(s0Tex, ivec2(i, 0), 0).xy;
    fragColor = texture(fxTex, c + loc * S2.r * vec2(1.0 / aspect, 1.0));
}
