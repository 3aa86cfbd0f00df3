// The effect's main pass: binds every field on its texture unit, sets the framework's uniforms on
// the main effect program, lets the effect bind its own inputs, and draws the full-screen quad
// into whatever framebuffer and viewport the caller chose. Without this frame's relief terms the
// program's relief shading is switched off for the draw.
#pragma once

#include <GL/glew.h>

#include <optional>

#include "pipeline/CaptureHistory.h"
#include "pipeline/FrameEffect.h"
#include "pipeline/FrameGeometry.h"
#include "pipeline/FrameInput.h"
#include "pipeline/ReliefPass.h"
#include "pipeline/SampledTexture.h"
#include "pipeline/StatePass.h"

namespace pipeline {

struct MainPassInputs {
    FrameInput input;
    Texel fieldTexel;
    std::optional<Size> offscreen;  // the target size when not drawing into the host framebuffer
    float beatClock = 0.0f;
    GLuint maskField = 0;
    GLuint motionField = 0;  // 0 without framework motion
    GLuint physicsField = 0;
    GLuint inertiaField = 0;    // 0 unless the inertia low-pass ran this frame
    GLuint revealField = 0;     // 0 when there is no motion history
    CapturedFrames captures{};  // count 0 without capture history
    StateFrame state{};         // no texture without state targets
    SampledTexture pre{};       // no texture without a pre target
    ReliefTextures relief{};    // zeros unless the relief pass drew this frame
};

void drawMainPass(FrameEffect& effect, const MainPassInputs& in);

}  // namespace pipeline
