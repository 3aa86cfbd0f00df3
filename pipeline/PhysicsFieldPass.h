// The physics field: body velocity estimated from the mask field, a damped spring driven by its
// acceleration, and the low-passed spring displacement the generic inertia shifts the picture by.
#pragma once

#include "pipeline/FieldSet.h"
#include "pipeline/FrameworkPrograms.h"
#include "sdk/FFGLScreenQuad.h"

namespace pipeline {

struct PhysicsFieldInputs {
    Texel fieldTexel;
    float step;     // seconds, this frame's field step
    float inertia;  // the Inertia parameter
    bool lowPass;   // generic inertia with Inertia > 0
};

void runPhysicsField(FrameworkPrograms& programs, FieldSet& fields, const PhysicsFieldInputs& in,
                     const ffglex::FFGLScreenQuad& quad);

}  // namespace pipeline
