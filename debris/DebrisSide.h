// One side of the debris targets: the four kPieces x 1 RGBA32F piece state targets and the RGBA8
// atlas of 32 x 32 pixels a piece. The passes of a frame read the current side and write the next;
// a flip makes what they wrote the side the next frame reads.
#pragma once

#include <array>

#include "debris/PieceLayout.h"
#include "framework/PingPong.h"
#include "framework/RenderTarget.h"

namespace debris {

struct DebrisSide {
    static constexpr int kStages = 4;
    static constexpr int kAtlasTilePixels = 32;
    static constexpr int kAtlasWidth = kAtlasColumns * kAtlasTilePixels;
    static constexpr int kAtlasHeight = kAtlasRows * kAtlasTilePixels;

    // False when a target cannot be made; the caller releases what was made.
    bool Allocate();
    void Release();
    bool IsAllocated() const;

    framework::RenderTarget state[kStages];
    framework::RenderTarget atlas;
};

std::array<const framework::RenderTarget*, DebrisSide::kStages + 1> sideTargets(
    const DebrisSide& side);

// The state and the atlas of every piece, double-buffered. Their side survives a release: the
// stage keeps its ping-pong index when it is cleaned.
using DebrisTargets = framework::PingPong<DebrisSide>;

}  // namespace debris
