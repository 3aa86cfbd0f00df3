// The framework's GL programs. The analysis programs are compiled at GL initialisation; the blit,
// the motion history and the relief programs on first use, each with a failure latch so that a
// program that failed to compile is not tried again until Clean.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "pipeline/InertiaLowPass.h"
#include "sdk/FFGLShader.h"

namespace pipeline {

struct FrameworkPrograms {
    struct Switches {
        bool motion;
        bool genericInertia;
        bool captureHistory;
    };

    // Compiles the programs that exist from GL initialisation on, in a fixed order; the pre and
    // state texts come with the SDK header already in front (empty when their pass is off).
    bool Compile(const Switches& switches, std::string_view preText, std::string_view stateText);
    // Compiles a lazily made program unless its latch is set; a failure sets the latch.
    static bool CompileOnce(ffglex::FFGLShader& program, bool& latch, std::string_view fragment);
    // The input stabiliser's text for a target of the input's size, or for a smaller one; with
    // the motion history's change flags as a second output or without.
    static std::string StabiliserText(bool resampled, bool flagsChanges);
    // The stabiliser for those choices: the one compiled at initialisation, or a variant made on
    // first use; null when it does not compile.
    ffglex::FFGLShader* Stabiliser(bool resampled, bool flagsChanges);
    void Free();

    ffglex::FFGLShader mask, blur, motion, state, pre, captureCopy, physicsSignal, physics,
        stabiliser, maskSmoothing, blit, motionHistory, relief;
    InertiaLowPass inertiaLowPass;
    bool blitFailed = false;
    bool motionHistoryFailed = false;
    bool reliefFailed = false;
    // Resampling, flagging, and both.
    std::array<ffglex::FFGLShader, 3> stabiliserVariants;
    std::array<bool, 3> stabiliserVariantFailed{};
};

}  // namespace pipeline
