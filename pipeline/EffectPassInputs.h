// What every program built from an effect's body reads besides its own inputs: the SDK's standard
// and parameter uniforms, the output size, the current input, the mask, motion and physics fields,
// the field texel and the beat clock. The pre and state passes bind them on the main pass's units.
#pragma once

#include <GL/glew.h>

#include "pipeline/FrameEffect.h"
#include "pipeline/FrameGeometry.h"
#include "pipeline/FrameInput.h"
#include "sdk/FFGLShader.h"
#include "sdk/ScopedBindings.h"

namespace pipeline {

struct EffectPassInputs {
    Size resolution;  // sent as `resolution`
    FrameInput input;
    Texel fieldTexel;
    float beatClock = 0.0f;
    GLuint maskField = 0;
    GLuint motionField = 0;  // 0 without framework motion
    GLuint physicsField = 0;
};

// Sends the effect's uniforms and the inputs to `program`, which is in use, binding the textures
// through `textures`.
void bindEffectPassInputs(FrameEffect& effect, ffglex::FFGLShader& program,
                          ffglex::ScopedTextureUnits& textures, const EffectPassInputs& in);

}  // namespace pipeline
