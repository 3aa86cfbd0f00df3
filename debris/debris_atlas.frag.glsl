#version 410 core
// Piece atlas: 12 x 8 tiles, one per piece. A piece born this frame has its tile filled with the
// effect output around its birth point (the square of its half-size); every other tile is copied
// forward unchanged, so a piece keeps its picture while the effect underneath changes.
in vec2 uv;
out vec4 fragColor;

uniform sampler2D fxTex;
uniform sampler2D prevAtlas;
uniform sampler2D s0Tex;  // the new state: birth point
uniform sampler2D s2Tex;  // the new state: size and spawned flag
uniform float aspect;

const vec2 kTiles = vec2(12.0, 8.0);

void main() {
    ivec2 t = clamp(ivec2(floor(uv * kTiles)), ivec2(0), ivec2(11, 7));
    int i = 12 * t.y + t.x;
    vec4 S2 = texelFetch(s2Tex, ivec2(i, 0), 0);
    if (S2.b < 0.5) {
        fragColor = texelFetch(prevAtlas, ivec2(gl_FragCoord.xy), 0);
        return;
    }
    vec2 loc = fract(uv * kTiles) * 2.0 - 1.0;
    vec2 c = texelFetch(s0Tex, ivec2(i, 0), 0).xy;
    fragColor = texture(fxTex, c + loc * S2.r * vec2(1.0 / aspect, 1.0));
}
