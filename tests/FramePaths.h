// The ways a frame can take through the pipeline to the host, as the parameter values that
// choose them; shared by the in-process and the plugMain tests of the GL state a frame leaves.
#pragma once

namespace testpaths {

struct FramePath {
    const char* name;
    float renderScale;  // Render_Scale option index: 1 Full, 3 50%
    float motionMode;   // Motion_Mode: 1 asks for motion reveal
    float scope;        // Scope: 0 Full Frame, 1 Person
    float studio3D;     // Studio_3D: above 0 lights the output as a relief
    float material;     // Material option index: 0 None, 9 Sparks
    float debris;       // Debris: above 0.001 with a material runs the debris passes
};

inline constexpr FramePath kFramePaths[] = {
    {"direct", 1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.35f},
    {"scaled through the blit", 3.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.35f},
    {"motion reveal", 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.35f},
    {"Studio_3D relief", 1.0f, 0.0f, 1.0f, 0.8f, 0.0f, 0.35f},
    {"full frame without stabiliser", 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.35f},
    {"debris", 1.0f, 0.0f, 1.0f, 0.0f, 9.0f, 1.0f},
};

}  // namespace testpaths
