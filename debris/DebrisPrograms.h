// The four debris programs (simulation, render, atlas, tile lists), compiled on first use under
// one failure latch: when any of them fails, all four are freed and none is tried again until
// Free.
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
        std::string_view tiles;
    };
    // The fixed fragment texts of the debris passes.
    static Texts FixedTexts();

    // Makes sure all four programs exist: compiles them in the order simulation, render, atlas,
    // tiles unless the latch is set. False when they are not all ready.
    bool Ensure(const Texts& texts = FixedTexts());
    // Frees the programs and clears the latch; safe to repeat.
    void Free();

    bool HasFailed() const { return failed_; }
    bool IsReady() const {
        return simulation.IsReady() && render.IsReady() && atlas.IsReady() && tiles.IsReady();
    }

    ffglex::FFGLShader simulation, render, atlas, tiles;

private:
    void FreePrograms();

    bool failed_ = false;
};

}  // namespace debris
