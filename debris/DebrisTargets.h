// The piece state and the piece atlas, each double-buffered: four kPieces x 1 RGBA32F state
// targets and one RGBA8 atlas of 32 x 32 pixels a piece per side. The read side holds the last
// frame's result; the passes of a frame write the other side and Flip makes it the read side.
#pragma once

#include "debris/PieceLayout.h"
#include "framework/RenderTarget.h"

namespace debris {

class DebrisTargets {
public:
    static constexpr int kStages = 4;
    static constexpr int kAtlasTilePixels = 32;
    static constexpr int kAtlasWidth = kAtlasColumns * kAtlasTilePixels;
    static constexpr int kAtlasHeight = kAtlasRows * kAtlasTilePixels;

    // Allocates and clears all ten targets unless they exist, so every piece starts dead. A set
    // that cannot be completed is released at once and tried again on the next call.
    bool Ensure();
    // Deletes every target; the ping-pong side survives. Safe to repeat.
    void Release();
    bool IsAllocated() const;

    const framework::RenderTarget& ReadState(int stage) const { return state_[read_][stage]; }
    const framework::RenderTarget& WriteState(int stage) const { return state_[read_ ^ 1][stage]; }
    const framework::RenderTarget& ReadAtlas() const { return atlas_[read_]; }
    const framework::RenderTarget& WriteAtlas() const { return atlas_[read_ ^ 1]; }
    int ReadSide() const { return read_; }
    // Everything just written becomes the read side.
    void Flip() { read_ ^= 1; }

private:
    bool Allocate();

    framework::RenderTarget state_[2][kStages];
    framework::RenderTarget atlas_[2];
    int read_ = 0;
};

}  // namespace debris
