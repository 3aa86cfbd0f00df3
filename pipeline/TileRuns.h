// The main pass split into rectangles by whether the generic inertia can move their pixels: the
// tiles of each row merged into runs of the same kind.
#pragma once

#include <cstdint>
#include <vector>

#include "pipeline/FrameGeometry.h"

namespace pipeline {

struct TileRun {
    int x = 0;  // pixels from the main pass's viewport origin
    int y = 0;
    int width = 0;
    int height = 0;
    bool moving = false;
};

// `flags` holds one byte per tile, rows from the bottom, non-zero where the tile is moving; the
// tiles are `tile` pixels square and the last column and row are cut to the render size.
std::vector<TileRun> tileRuns(const std::vector<std::uint8_t>& flags, const Size& grid,
                              const Size& render, int tile);

}  // namespace pipeline
