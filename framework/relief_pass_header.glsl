#version 410 core
// Declarations of the relief pass ahead of the common library: what the library reads of the
// effect program's header, Studio_3D, and the pass's three colour outputs.
in vec2 uv;
layout(location = 0) out vec4 reliefLightOut;
layout(location = 1) out vec4 reliefTubeOut;
layout(location = 2) out vec4 reliefEdgeOut;
uniform vec2 resolution;
uniform float time;
uniform sampler2D inputTexture;
uniform float Scope;
uniform float Mask_Source;
uniform float Luma_Key;
uniform float Inertia;
uniform float Studio_3D;
