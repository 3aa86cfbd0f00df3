// The motion field at field size: raw luma change against the previous frame, a trail that fades
// and spreads a little, and the frame's luma for the next comparison.
#pragma once

#include <GL/glew.h>

#include "pipeline/FieldSet.h"
#include "pipeline/FrameInput.h"
#include "pipeline/FrameworkPrograms.h"
#include "sdk/FFGLScreenQuad.h"

namespace pipeline {

struct MotionFieldInputs {
    FrameInput input;
    Texel fieldTexel;
    float sens;   // Motion_Sens
    float decay;  // per-frame trail retention for this step
};

void runMotionField(FrameworkPrograms& programs, FieldSet& fields, const MotionFieldInputs& in,
                    const ffglex::FFGLScreenQuad& quad);

}  // namespace pipeline
