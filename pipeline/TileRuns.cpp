/*
 * Turns per-tile flags into rectangles by scanning each row from left to right and closing a
 * rectangle wherever the flag changes or the row ends.
 */
#include "pipeline/TileRuns.h"

#include <algorithm>

namespace pipeline {

std::vector<TileRun> tileRuns(const std::vector<std::uint8_t>& flags, const Size& grid,
                              const Size& render, int tile) {
    std::vector<TileRun> runs;
    if (grid.width <= 0 || grid.height <= 0 || tile <= 0 ||
        flags.size() < static_cast<std::size_t>(grid.width) * static_cast<std::size_t>(grid.height))
        return runs;
    for (int row = 0; row < grid.height; ++row) {
        const int y = row * tile;
        // The last row is cut at the picture's edge: with 64-pixel tiles and a height of 100, row
        // 1 starts at 64 and is 36 high.
        const int height = std::min(tile, render.height - y);
        if (height <= 0) break;
        int column = 0;
        while (column < grid.width && column * tile < render.width) {
            const bool moving = flags[static_cast<std::size_t>(row * grid.width + column)] != 0;
            const int start = column;
            // On entry this condition holds for the starting tile, so at least one column is
            // consumed and the outer loop ends.
            while (column < grid.width && column * tile < render.width &&
                   (flags[static_cast<std::size_t>(row * grid.width + column)] != 0) == moving)
                ++column;
            const int x = start * tile;
            runs.push_back({x, y, std::min(column * tile, render.width) - x, height, moving});
        }
    }
    return runs;
}

}  // namespace pipeline
