/*
 * Draws the effect's pre function into one target and offers it as a texture with its texel size.
 * A zero size_ marks the absence of a target: Run then skips the draw and Output returns nothing
 * to sample.
 */
#include "pipeline/PrePass.h"

#include "framework/PassDraw.h"

namespace pipeline {

void PrePass::Run(FrameEffect& effect, ffglex::FFGLShader& program, const PrePassInputs& in) {
    if (!program.IsReady()) return;
    if (in.size != size_ || !target_.IsAllocated()) {
        target_.Release();
        // Storing a zero size on failure makes the next frame try again.
        size_ = target_.Allocate(in.size.width, in.size.height, in.format) ? in.size : Size{};
    }
    if (size_.width <= 0) return;

    ffglex::ScopedShaderBinding bind(program.GetGLID());
    ffglex::ScopedTextureUnits textures;
    bindEffectPassInputs(effect, program, textures, in.common);
    const Texel texel = Output().texel;
    program.Set("preTexel", texel.x, texel.y);
    framework::drawInto(target_, effect.GetScreenQuad());
}

SampledTexture PrePass::Output() const {
    if (size_.width <= 0) return {};
    return {target_.GetTextureID(),
            {1.0f / static_cast<float>(size_.width), 1.0f / static_cast<float>(size_.height)}};
}

void PrePass::Release() {
    target_.Release();
    size_ = {};
}

}  // namespace pipeline
