#include "pipeline/InertiaLowPass.h"

#include "framework/PassDraw.h"
#include "pipeline/InertiaKernel.h"
#include "sdk/ScopedBindings.h"

namespace pipeline {

void runInertiaLowPass(ffglex::FFGLShader& program, const InertiaLowPassTargets& targets,
                       const ffglex::FFGLScreenQuad& quad) {
    if (!program.IsReady()) return;
    const InertiaKernel kernel = inertiaKernel(targets.inertia->GetHeight());
    ffglex::ScopedShaderBinding bind(program.GetGLID());
    program.Set("reduction", InertiaKernel::kReduction);
    program.Set("centreWeight", kernel.centre);
    program.Set("tapCount", kernel.taps);
    program.Set("tapOffset", std::span<const float>(kernel.offset.data(), kernel.taps));
    program.Set("tapWeight", std::span<const float>(kernel.weight.data(), kernel.taps));
    program.Set("physTex", 0);
    // Reduce into the inertia field, smooth across into the scratch target and down back.
    const struct {
        GLuint source;
        const framework::RenderTarget& target;
    } steps[] = {{targets.physicsField, *targets.inertia},
                 {targets.inertia->GetTextureID(), *targets.scratch},
                 {targets.scratch->GetTextureID(), *targets.inertia}};
    for (int step = 0; step < 3; ++step) {
        ffglex::ScopedTextureUnits textures{{0, steps[step].source}};
        program.Set("stage", step);
        framework::drawInto(steps[step].target, quad);
    }
}

}  // namespace pipeline
