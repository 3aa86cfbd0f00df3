// The ways a frame can take through the pipeline to the host, as the parameter values that
// choose them; shared by the in-process and the plugMain tests of the GL state a frame leaves.
#pragma once

namespace testpaths {

struct FramePath {
    const char* name;
    float renderScale;  // Render_Scale option index: 1 Full, 3 50%
    float motionMode;   // Motion_Mode: 1 asks for motion reveal
    float scope;        // Scope: 0 Full Frame, 1 Person
};

inline constexpr FramePath kFramePaths[] = {
    {"direct", 1.0f, 0.0f, 1.0f},
    {"scaled through the blit", 3.0f, 0.0f, 1.0f},
    {"motion reveal", 1.0f, 1.0f, 1.0f},
    {"full frame without stabiliser", 1.0f, 0.0f, 0.0f},
};

}  // namespace testpaths
