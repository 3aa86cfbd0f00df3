// The subject mask at field size: mask from alpha, luma key or the full frame, a separable blur
// into a small and a large blur, and temporal smoothing into the mask field.
#pragma once

#include <GL/glew.h>

#include "pipeline/FieldSet.h"
#include "pipeline/FrameInput.h"
#include "pipeline/FrameworkPrograms.h"
#include "sdk/FFGLScreenQuad.h"

namespace pipeline {

struct MaskFieldInputs {
    FrameInput input;
    Texel fieldTexel;
    float maskMode;  // 0 alpha, 1 luma key, 2 full frame
    float lumaKey;
    float amin;  // smoothing floor, 1 for no smoothing
};

void runMaskField(FrameworkPrograms& programs, FieldSet& fields, const MaskFieldInputs& in,
                  const ffglex::FFGLScreenQuad& quad);

}  // namespace pipeline
