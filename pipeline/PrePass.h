// The effect's pre function drawn once per frame into a target smaller than the render size, so
// that the smooth, expensive part of a look is computed on fewer pixels and read back filtered.
#pragma once

#include <GL/glew.h>

#include "framework/RenderTarget.h"
#include "pipeline/EffectPassInputs.h"
#include "pipeline/FrameEffect.h"
#include "pipeline/FrameGeometry.h"
#include "pipeline/SampledTexture.h"

namespace pipeline {

struct PrePassInputs {
    EffectPassInputs common;
    Size size;  // of the pre target
    GLenum format = GL_RGBA16F;
};

class PrePass {
public:
    // Brings the target to the frame's size and draws `program` into it; skipped when the target
    // cannot be allocated. The caller restores its viewport.
    void Run(FrameEffect& effect, ffglex::FFGLShader& program, const PrePassInputs& in);
    void Release();

    // What the state and main passes sample; nothing without a target.
    SampledTexture Output() const;
    const framework::RenderTarget& Target() const { return target_; }

private:
    framework::RenderTarget target_;
    Size size_;
};

}  // namespace pipeline
