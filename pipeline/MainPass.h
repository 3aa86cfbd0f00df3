// The effect's main pass: binds every field on its texture unit, sets the framework's uniforms on
// the main effect program, lets the effect bind its own inputs, and draws the full-screen quad
// into whatever framebuffer and viewport the caller chose.
#pragma once

#include <GL/glew.h>

#include <optional>

#include "pipeline/FrameGeometry.h"

class FXBase;

namespace pipeline {

struct MainPassInputs {
    GLuint input;
    float maxU, maxV;
    Texel fieldTexel;
    std::optional<Size> offscreen;  // the target size when not drawing into the host framebuffer
    GLuint maskField;
    float beatClock;
    GLuint motionField;  // 0 without framework motion
    GLuint physicsField;
    GLuint inertiaField;  // 0 unless in big-output mode
    GLuint revealField;   // 0 when there is no motion history
};

void drawMainPass(FXBase& effect, const MainPassInputs& in);

}  // namespace pipeline
