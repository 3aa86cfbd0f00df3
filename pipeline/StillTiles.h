// Finds the tiles of the main pass whose pixels the generic inertia cannot move this frame, so
// that they can be drawn with a main program without the inertia's taps: a CPU rasteriser runs
// those taps for every pixel whatever they give. The tile flags are read back to place the
// draws; the main pass waits for the physics step anyway.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/RenderTarget.h"
#include "pipeline/FrameGeometry.h"
#include "pipeline/FrameworkPrograms.h"
#include "pipeline/TileRuns.h"
#include "sdk/FFGLScreenQuad.h"

namespace pipeline {

struct StillTileInputs {
    GLuint physicsField;  // ba: the spring displacement
    Size field;
    Size render;  // the main pass's target size
};

class StillTiles {
public:
    // Tiles of 64 pixels: one bin of the CPU rasteriser, so that a run's scissor cuts no bin.
    static constexpr int kTilePixels = 64;
    // Length of the averaged displacement below which the generic inertia moves nothing, less a
    // margin for rounding in the filter.
    static constexpr float kDeadZone = 0.0015f * 0.999f;
    // The inertia's farthest tap from its pixel, in picture heights.
    static constexpr float kReach = 0.04f;

    // Marks the tiles and reads the marks back; false (and no runs) when it cannot.
    bool Run(FrameworkPrograms& programs, const StillTileInputs& in,
             const ffglex::FFGLScreenQuad& quad);
    const std::vector<TileRun>& Runs() const { return runs_; }
    // Tiles across and down the main pass.
    const Size& Grid() const { return grid_; }
    void Release();

private:
    bool Ensure(const Size& grid);

    framework::RenderTarget flags_;
    Size grid_;
    std::vector<std::uint8_t> read_;
    std::vector<TileRun> runs_;
};

}  // namespace pipeline
