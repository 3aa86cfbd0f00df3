// The tile lists of the render pass: for every screen tile of kTilePixels x kTilePixels output
// pixels, one RGBA32F texel with the set of pieces that can reach the tile, piece
// kPiecesPerChannel * k + b as bit b of channel k. Sized to the output; reallocated when the tile
// count changes.
#pragma once

#include "debris/PieceLayout.h"
#include "framework/RenderTarget.h"

namespace debris {

class PieceTiles {
public:
    static constexpr int kTilePixels = 16;

    // Makes the lists cover an output of width x height pixels. False when they cannot be
    // allocated.
    bool Ensure(int width, int height);
    // Deletes the target; safe to repeat.
    void Release() { target_.Release(); }

    const framework::RenderTarget& Target() const { return target_; }

private:
    framework::RenderTarget target_;
};

}  // namespace debris
