// The colour-independent part of relief shading: the light on the body, the rim tube's shape, the
// drop shadow and the tube's tint offset follow only the smooth fields, so they are drawn once per
// frame that shades relief into three targets at field size. The main pass reads them filtered and
// lights each pixel's own colour with them.
#pragma once

#include <GL/glew.h>

#include <array>

#include "framework/MultiTargetFramebuffer.h"
#include "framework/RenderTarget.h"
#include "pipeline/FrameEffect.h"
#include "pipeline/FrameGeometry.h"
#include "pipeline/FrameworkPrograms.h"
#include "sdk/FFGLScreenQuad.h"

namespace pipeline {

struct ReliefPassInputs {
    Size field;       // the relief targets' size
    Size resolution;  // the main pass's output size, sent as `resolution`
    GLuint maskField = 0;
    GLuint physicsField = 0;
};

// The three relief targets, in the order of the relief shading's samplers: light, tube, edge.
using ReliefTextures = std::array<GLuint, 3>;

class ReliefPass {
public:
    // Draws this frame's terms with the effect's parameter and clock uniforms; false (nothing
    // drawn) when the program or the targets cannot be made. The caller restores its viewport.
    bool Run(FrameEffect& effect, FrameworkPrograms& programs, const ReliefPassInputs& in,
             const ffglex::FFGLScreenQuad& quad);
    void Release();

    // The targets of the latest run; zeros before the first.
    ReliefTextures Output() const;

private:
    bool Ensure(const Size& size);

    std::array<framework::RenderTarget, 3> targets_;
    framework::MultiTargetFramebuffer framebuffer_;
};

}  // namespace pipeline
