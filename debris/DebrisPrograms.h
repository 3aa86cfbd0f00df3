// The three debris programs (simulation, render, atlas), compiled on first use under one failure
// latch: when any of them fails, all three are freed and none is tried again until Free.
#pragma once

#include <string_view>

#include "sdk/FFGLShader.h"

namespace debris {

class DebrisPrograms {
public:
    struct Texts {
        std::string_view simulation;
        std::string_view render;
        std::string_view atlas;
    };
    // The fixed fragment texts of the debris passes.
    static Texts FixedTexts();

    // Makes sure all three programs exist: compiles them in the order simulation, render, atlas
    // unless the latch is set. False when they are not all ready.
    bool Ensure(const Texts& texts = FixedTexts());
    // Frees the programs and clears the latch; safe to repeat.
    void Free();

    bool HasFailed() const { return failed_; }
    bool IsReady() const { return simulation.IsReady() && render.IsReady() && atlas.IsReady(); }

    ffglex::FFGLShader simulation, render, atlas;

private:
    void FreePrograms();

    bool failed_ = false;
};

}  // namespace debris
