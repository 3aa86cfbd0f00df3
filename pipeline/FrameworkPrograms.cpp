/*
 * Builds and frees the framework's shader programs. The set needed from the start is compiled in
 * one chain that fails as a whole, while rarely used programs go through a compile step guarded by
 * a latch, so a caller can ask for them every frame at little cost. The stabiliser spans both: its
 * plain form belongs to the first set and its variants to the second, all generated from one
 * source text with different switches.
 */
#include "pipeline/FrameworkPrograms.h"

#include <initializer_list>

#include "framework/TextSwitches.h"
#include "glsl/blur_frag.h"
#include "glsl/capture_copy_frag.h"
#include "glsl/fullscreen_vert.h"
#include "glsl/mask_frag.h"
#include "glsl/mask_smooth_frag.h"
#include "glsl/motion_frag.h"
#include "glsl/physics_frag.h"
#include "glsl/physics_signal_frag.h"
#include "glsl/stabiliser_frag.h"
#include "sdk/ShaderText.h"

namespace pipeline {

bool FrameworkPrograms::Compile(const Switches& switches, std::string_view preText,
                                std::string_view stateText) {
    const std::string_view vertex = glsl::fullscreen_vert;
    const std::string_view effectVertex = ffglqs::effectVertexText();
    // The chain stops at the first failure and leaves the programs before it compiled, so a false
    // result still needs Free. A pass that is switched off, or whose text is empty, counts as a
    // success and its program stays unbuilt.
    return mask.Compile(vertex, glsl::mask_frag) && blur.Compile(vertex, glsl::blur_frag) &&
           (!switches.motion || motion.Compile(vertex, glsl::motion_frag)) &&
           (stateText.empty() || state.Compile(effectVertex, stateText)) &&
           (preText.empty() || pre.Compile(effectVertex, preText)) &&
           (!switches.captureHistory || captureCopy.Compile(vertex, glsl::capture_copy_frag)) &&
           physicsSignal.Compile(vertex, glsl::physics_signal_frag) &&
           physics.Compile(vertex, glsl::physics_frag) &&
           stabiliser.Compile(vertex, StabiliserText(false, false)) &&
           maskSmoothing.Compile(vertex, glsl::mask_smooth_frag) &&
           (!switches.genericInertia || inertiaLowPass.Compile());
}

bool FrameworkPrograms::CompileOnce(ffglex::FFGLShader& program, bool& latch,
                                    std::string_view fragment) {
    if (program.IsReady()) return true;
    // Without the latch a shader that cannot compile would be compiled again on every request.
    // Each program needs a latch of its own.
    if (latch) return false;
    latch = !program.Compile(glsl::fullscreen_vert, fragment);
    return !latch;
}

std::string FrameworkPrograms::StabiliserText(bool resampled, bool flagsChanges) {
    return framework::afterVersionLine(glsl::stabiliser_frag,
                                       framework::switchLine("RESAMPLED_INPUT", resampled) +
                                           framework::switchLine("FLAG_CHANGES", flagsChanges));
}

ffglex::FFGLShader* FrameworkPrograms::Stabiliser(bool resampled, bool flagsChanges) {
    // The plain stabiliser is handed out without a readiness test, so Compile must have succeeded
    // before this is called.
    if (!resampled && !flagsChanges) return &stabiliser;
    // Two bits less one, as the plain case has left already: resampled alone gives 0, flags alone
    // 1, both 2. The same index picks the program and its latch.
    const size_t variant = (resampled ? 1u : 0u) + (flagsChanges ? 2u : 0u) - 1u;
    ffglex::FFGLShader& program = stabiliserVariants[variant];
    // Every frame asks: the text is assembled only for the one compile.
    if (program.IsReady()) return &program;
    return CompileOnce(program, stabiliserVariantFailed[variant],
                       StabiliserText(resampled, flagsChanges))
               ? &program
               : nullptr;
}

void FrameworkPrograms::Free() {
    for (ffglex::FFGLShader* program :
         {&mask, &blur, &motion, &state, &pre, &captureCopy, &physicsSignal, &physics, &stabiliser,
          &maskSmoothing, &blit, &motionHistory, &relief})
        program->FreeGLResources();
    for (ffglex::FFGLShader& program : stabiliserVariants) program.FreeGLResources();
    inertiaLowPass.Free();
    // Clearing the latches together with the programs lets the next use after a new Compile try
    // each one again.
    blitFailed = false;
    motionHistoryFailed = false;
    reliefFailed = false;
    stabiliserVariantFailed = {};
}

}  // namespace pipeline
