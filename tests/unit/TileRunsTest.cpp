/*
 * Checks how a grid of per-tile flags is turned into rectangular runs of pixels that share one
 * kind, moving or still. A table of grids goes through tileRuns, and the runs are painted back
 * onto a pixel count to show that they neither overlap nor leave gaps. Each run is then compared
 * with the flags of the tiles under it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "pipeline/TileRuns.h"

namespace pipeline {
namespace {

// How many runs cover each pixel of the render, row by row from the bottom.
std::vector<int> coverage(const std::vector<TileRun>& runs, const Size& render) {
    // The count starts at 0, so a gap shows as 0 and an overlap as 2 or more. The bounds test
    // below keeps the index inside the vector.
    std::vector<int> count(static_cast<size_t>(render.width * render.height), 0);
    for (const TileRun& run : runs)
        for (int y = run.y; y < run.y + run.height; ++y)
            for (int x = run.x; x < run.x + run.width; ++x)
                if (x >= 0 && y >= 0 && x < render.width && y < render.height)
                    ++count[static_cast<size_t>(y * render.width + x)];
    return count;
}

// Runs join neighbours within a row but not across rows: six still tiles in two rows give 2 runs.
// With one moving tile in the middle of the second row, that row splits into three, 1 + 3 = 4. In
// the cut case, 10 x 5 pixels leave the last column 2 wide and the last row 1 high.
TEST(TileRunsTest, RunsCoverTheRenderOnceAndKeepEachTilesKind) {
    const struct {
        const char* name;
        std::vector<std::uint8_t> flags;
        Size grid;
        Size render;
        size_t runs;
    } cases[] = {
        {"all still", {0, 0, 0, 0, 0, 0}, {3, 2}, {12, 8}, 2},
        {"alternating", {1, 0, 1, 0, 1, 0}, {3, 2}, {12, 8}, 6},
        {"one moving tile", {0, 0, 0, 0, 1, 0}, {3, 2}, {12, 8}, 4},
        {"last column and row cut", {1, 1, 0, 0, 0, 1}, {3, 2}, {10, 5}, 4},
    };
    const int tile = 4;
    for (const auto& c : cases) {
        const std::vector<TileRun> runs = tileRuns(c.flags, c.grid, c.render, tile);
        EXPECT_EQ(runs.size(), c.runs) << c.name;
        // ASSERT stops at the first wrong pixel instead of reporting each one.
        for (int count : coverage(runs, c.render)) ASSERT_EQ(count, 1) << c.name;
        for (const TileRun& run : runs) {
            EXPECT_GT(run.width, 0) << c.name;
            EXPECT_GT(run.height, 0) << c.name;
            // Every tile a run covers has the run's kind.
            for (int x = run.x; x < run.x + run.width; x += tile)
                EXPECT_EQ(c.flags[static_cast<size_t>(run.y / tile * c.grid.width + x / tile)] != 0,
                          run.moving)
                    << c.name << " at " << x << ", " << run.y;
        }
    }
}

// A 2 x 2 grid needs four flags and gets three. An empty grid gives no runs either, although the
// render has pixels.
TEST(TileRunsTest, TooFewFlagsGiveNoRuns) {
    EXPECT_TRUE(tileRuns({0, 1, 0}, {2, 2}, {8, 8}, 4).empty());
    EXPECT_TRUE(tileRuns({}, {0, 0}, {8, 8}, 4).empty());
}

}  // namespace
}  // namespace pipeline
