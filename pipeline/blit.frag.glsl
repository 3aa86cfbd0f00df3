#version 410 core
// Copies a render-size picture over the whole viewport with bilinear filtering.
in vec2 uv;
out vec4 fragColor;

uniform sampler2D src;

void main() { fragColor = texture(src, uv); }
