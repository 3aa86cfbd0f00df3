// The inertia field: the spring displacement limited to the largest shift, reduced, low-passed
// across and then down and faded out at rest, so that the main pass reads the shift with one tap.
// Both programs take their loop counts as constants: llvmpipe runs a loop bounded by a uniform
// several times slower than one it can unroll. The smoothing program is therefore built for the
// kernel's tap count, on the first frame that needs it and again when a new field height changes
// that count.
#pragma once

#include <GL/glew.h>

#include <string>

#include "framework/RenderTarget.h"
#include "sdk/FFGLScreenQuad.h"
#include "sdk/FFGLShader.h"

namespace pipeline {

struct InertiaLowPassTargets {
    GLuint physicsField;                     // ba: the spring displacement
    const framework::RenderTarget* scratch;  // the reduced size, like the result
    const framework::RenderTarget* inertia;  // rg: the result, inertiaFieldSize of the field
};

class InertiaLowPass {
public:
    // Compiles the reduction program; false when it fails.
    bool Compile();
    // Draws nothing when a program is not ready or the smoothing program cannot be built.
    void Run(const InertiaLowPassTargets& targets, const ffglex::FFGLScreenQuad& quad);
    void Free();

    // The program texts as compiled, their constants in front.
    static std::string ReduceText();
    static std::string SmoothText(int taps);

private:
    bool EnsureSmoothing(int taps);

    ffglex::FFGLShader reduce_, smooth_;
    int smoothTaps_ = 0;  // the tap count smooth_ was last built or tried for; 0 for none
};

}  // namespace pipeline
