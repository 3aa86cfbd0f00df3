// The inertia field: the spring displacement limited to the largest shift, reduced, low-passed
// across and then down and faded out at rest, so that the main pass reads the shift with one tap.
#pragma once

#include <GL/glew.h>

#include "framework/RenderTarget.h"
#include "sdk/FFGLScreenQuad.h"
#include "sdk/FFGLShader.h"

namespace pipeline {

struct InertiaLowPassTargets {
    GLuint physicsField;                     // ba: the spring displacement
    const framework::RenderTarget* scratch;  // the reduced size, like the result
    const framework::RenderTarget* inertia;  // rg: the result, inertiaFieldSize of the field
};

// Draws nothing when the program is not compiled.
void runInertiaLowPass(ffglex::FFGLShader& program, const InertiaLowPassTargets& targets,
                       const ffglex::FFGLScreenQuad& quad);

}  // namespace pipeline
