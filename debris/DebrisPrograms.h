// The debris programs (simulation, atlas, tile lists, and the render program of each piece shape),
// compiled on first use under one failure latch: when any of them fails, all are freed and none
// is tried again until Free. The render program is built once per shape, with the shape a
// constant, because a shader that branches on a uniform shape pays for every shape on a CPU
// rasteriser, which runs both sides of a branch.
#pragma once

#include <array>
#include <string>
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

    // Piece shapes of the material presets, 0..8.
    static constexpr int kShapes = 9;
    // The render text built for one shape: the shape as a constant after the version line.
    static std::string RenderTextForShape(std::string_view render, int shape);

    // Makes sure the simulation, atlas and tile programs and the render program of `shape` (clamped
    // to 0..8) exist: compiles what is missing, in the order simulation, render, atlas, tiles,
    // unless the latch is set. False when they are not all ready.
    bool Ensure(int shape, const Texts& texts = FixedTexts());
    // Frees the programs and clears the latch; safe to repeat.
    void Free();

    bool HasFailed() const { return failed_; }
    bool IsReady(int shape) const {
        return simulation.IsReady() && Render(shape).IsReady() && atlas.IsReady() &&
               tiles.IsReady();
    }
    ffglex::FFGLShader& Render(int shape);
    const ffglex::FFGLShader& Render(int shape) const;

    ffglex::FFGLShader simulation, atlas, tiles;

private:
    void FreePrograms();

    std::array<ffglex::FFGLShader, kShapes> render_;

    bool failed_ = false;
};

}  // namespace debris
