/*
 * Draws the smoothed inertia field in three passes: a reduction of the physics field, then a blur
 * across and a blur down. The kernel is worked out anew on each run from the target's height, and
 * its tap count decides whether the smoothing program has to be rebuilt first.
 */
#include "pipeline/InertiaLowPass.h"

#include <span>
#include <string_view>

#include "framework/PassDraw.h"
#include "framework/TextSwitches.h"
#include "glsl/fullscreen_vert.h"
#include "glsl/inertia_reduce_frag.h"
#include "glsl/inertia_smooth_frag.h"
#include "pipeline/InertiaKernel.h"
#include "sdk/ScopedBindings.h"

namespace pipeline {

namespace {

// `text` with the constant `name` defined after its version line.
std::string withConstant(std::string_view text, std::string_view name, int value) {
    return framework::afterVersionLine(
        text, "const int " + std::string(name) + " = " + std::to_string(value) + ";\n");
}

}  // namespace

std::string InertiaLowPass::ReduceText() {
    return withConstant(glsl::inertia_reduce_frag, "kReduction", InertiaKernel::kReduction);
}

std::string InertiaLowPass::SmoothText(int taps) {
    return withConstant(glsl::inertia_smooth_frag, "kTaps", taps);
}

bool InertiaLowPass::Compile() {
    return reduce_.Compile(glsl::fullscreen_vert, ReduceText());
}

bool InertiaLowPass::EnsureSmoothing(int taps) {
    // The count is stored before compiling, so a failed build is not repeated until the count
    // changes. Heights 270 and 271 both need 12 taps and share a program; 280 needs 13 and
    // triggers a rebuild.
    if (taps != smoothTaps_) {
        smooth_.FreeGLResources();
        smoothTaps_ = taps;
        smooth_.Compile(glsl::fullscreen_vert, SmoothText(taps));
    }
    return smooth_.IsReady();
}

void InertiaLowPass::Run(const InertiaLowPassTargets& targets, const ffglex::FFGLScreenQuad& quad) {
    // The inertia target already has the reduced size, so its height is the one the kernel
    // expects.
    const InertiaKernel kernel = inertiaKernel(targets.inertia->GetHeight());
    if (!reduce_.IsReady() || !EnsureSmoothing(kernel.taps)) return;
    {
        ffglex::ScopedShaderBinding bind(reduce_.GetGLID());
        ffglex::ScopedTextureUnits textures{{0, targets.physicsField}};
        reduce_.Set("physTex", 0);
        framework::drawInto(*targets.inertia, quad);
    }
    ffglex::ScopedShaderBinding bind(smooth_.GetGLID());
    smooth_.Set("field", 0);
    smooth_.Set("centreWeight", kernel.centre);
    // The spans hold kernel.taps entries, the same number the program was built with as kTaps; the
    // two must stay equal.
    smooth_.Set("tapOffset", std::span<const float>(kernel.offset.data(), kernel.taps));
    smooth_.Set("tapWeight", std::span<const float>(kernel.weight.data(), kernel.taps));
    // Across into the scratch target, then down back into the inertia field.
    const struct {
        // The blur goes through the scratch target because a pass must not read the texture it
        // draws into. The fade is set for the second step alone, otherwise it would be applied
        // twice.
        const framework::RenderTarget& source;
        const framework::RenderTarget& target;
        float axisX, axisY, fade;
    } steps[] = {{*targets.inertia, *targets.scratch, 1.0f, 0.0f, 0.0f},
                 {*targets.scratch, *targets.inertia, 0.0f, 1.0f, 1.0f}};
    for (const auto& step : steps) {
        ffglex::ScopedTextureUnits textures{{0, step.source.GetTextureID()}};
        smooth_.Set("axis", step.axisX, step.axisY);
        smooth_.Set("fadeAtRest", step.fade);
        framework::drawInto(step.target, quad);
    }
}

void InertiaLowPass::Free() {
    reduce_.FreeGLResources();
    smooth_.FreeGLResources();
    // A kernel has at least one tap, so 0 never matches and the next run builds the program again.
    smoothTaps_ = 0;
}

}  // namespace pipeline
