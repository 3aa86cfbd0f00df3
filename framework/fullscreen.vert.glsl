#version 410 core
// Full-screen vertex program of the framework's passes: uv 0..1 from the bottom left.
layout(location = 0) in vec4 vPosition;
layout(location = 1) in vec2 vUV;
out vec2 uv;
void main() {
    gl_Position = vPosition;
    uv = vUV;
}
