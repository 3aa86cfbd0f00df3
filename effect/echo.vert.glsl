#version 410 core
// Vertex program of the echo feedback pass: uv 0..1 over the echo target, without maxUV.
layout(location = 0) in vec4 vPosition;
layout(location = 1) in vec2 vUV;
out vec2 uv;
void main() {
    gl_Position = vPosition;
    uv = vUV;
}
