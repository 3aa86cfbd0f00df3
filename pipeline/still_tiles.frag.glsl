#version 410 core
// One texel per tile of the main pass: 1 where a pixel of the tile could move with the generic
// inertia, 0 where it cannot. The inertia averages filtered taps of the spring displacement
// within a disc around each pixel and moves nothing while that average stays inside its dead
// zone; an average is never longer than the longest displacement it blends. So a tile is still
// when every displacement texel any of its taps can touch is shorter than the dead zone.
out vec4 fragColor;

uniform sampler2D physTex;  // ba: the spring displacement, one texel per field texel
uniform vec2 tileUV;        // one tile, in uv of the main pass
uniform vec2 reachUV;       // the farthest tap from its pixel, in uv, with a margin
uniform float deadZone;     // displacement lengths below this move nothing

void main() {
    ivec2 tile = ivec2(gl_FragCoord.xy);
    ivec2 size = textureSize(physTex, 0);
    vec2 low = clamp(vec2(tile) * tileUV - reachUV, 0.0, 1.0);
    vec2 high = clamp(vec2(tile + 1) * tileUV + reachUV, 0.0, 1.0);
    // A filtered tap at p blends the texels floor(p * size - 0.5) and the next one.
    ivec2 first = clamp(ivec2(floor(low * vec2(size) - 0.5)), ivec2(0), size - 1);
    ivec2 last = clamp(ivec2(floor(high * vec2(size) - 0.5)) + 1, ivec2(0), size - 1);
    float longest = 0.0;
    for (int y = first.y; y <= last.y; ++y) {
        for (int x = first.x; x <= last.x; ++x) {
            longest = max(longest, length(texelFetch(physTex, ivec2(x, y), 0).ba));
        }
    }
    fragColor = vec4(longest >= deadZone ? 1.0 : 0.0);
}
