/*
 * Advances the effect's state texture by a number of draws per frame. Run fits the targets,
 * derives the step and the restart decision from the host time, clears if needed, then lets
 * Iterate draw and flip. The step is kept in step_ so that the stateDt uniform and Output give the
 * same value.
 */
#include "pipeline/StatePass.h"

#include "framework/PassDraw.h"
#include "framework/TextureUnits.h"

namespace pipeline {

namespace units = framework::units;

void StatePass::Run(FrameEffect& effect, ffglex::FFGLShader& program, const StatePassInputs& in) {
    bool reallocated = false;
    if (in.size != size_ || !targets_.IsAllocated()) {
        reallocated = targets_.Allocate(in.size.width, in.size.height, GL_RGBA16F);
        size_ = reallocated ? in.size : Size{};
    }
    const StateStep step = stateStep(in.hostTime, clock_, reallocated);
    step_ = step.step;
    // The clock moves on before the early return, so after ten frames without targets the next
    // step is still measured from the frame just before it.
    clock_ = in.hostTime;
    if (size_.width <= 0) return;
    // A pair just allocated is clear already.
    if (step.restart && !reallocated) {
        targets_.Current().ClearToTransparent();
        targets_.Next().ClearToTransparent();
    }
    if (program.IsReady()) Iterate(effect, program, in);
}

void StatePass::Iterate(FrameEffect& effect, ffglex::FFGLShader& program,
                        const StatePassInputs& in) {
    ffglex::ScopedShaderBinding bind(program.GetGLID());
    ffglex::ScopedTextureUnits textures;
    bindEffectPassInputs(effect, program, textures, in.common);
    const Texel texel = Output().memory.texel;
    program.Set("stateTex", static_cast<int>(units::kState));
    program.Set("stateTexel", texel.x, texel.y);
    program.Set("stateDt", step_);
    if (in.pre.texture != 0) {
        textures.Bind(units::kPre, in.pre.texture);
        program.Set("preTex", static_cast<int>(units::kPre));
        program.Set("preTexel", in.pre.texel.x, in.pre.texel.y);
    }
    for (int iteration = 0; iteration < in.iterations; ++iteration) {
        program.Set("stateIter", iteration);
        // Bound anew in each round because Flip changes the current target: with three iterations
        // starting from target A, the draws go A to B, B to A, A to B, and B ends as current.
        textures.Bind(units::kState, targets_.Current().GetTextureID());
        framework::drawInto(targets_.Next(), effect.GetScreenQuad());
        targets_.Flip();
    }
}

StateFrame StatePass::Output() const {
    if (size_.width <= 0) return {SampledTexture{}, step_};
    return {{targets_.Current().GetTextureID(),
             {1.0f / static_cast<float>(size_.width), 1.0f / static_cast<float>(size_.height)}},
            step_};
}

void StatePass::Release() {
    targets_.Reset();
    size_ = {};
    clock_ = -1.0;
    step_ = 1.0f / 60.0f;
}

}  // namespace pipeline
