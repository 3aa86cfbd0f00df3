#include "debris/DebrisSide.h"

namespace debris {

bool DebrisSide::Allocate() {
    for (framework::RenderTarget& target : state) {
        // The state is read texel by texel; nearest filtering keeps any read of it exact.
        if (!target.Allocate(kPieces, 1, GL_RGBA32F, framework::TextureFilter::Nearest))
            return false;
    }
    return atlas.Allocate(kAtlasWidth, kAtlasHeight, GL_RGBA8);
}

void DebrisSide::Release() {
    for (framework::RenderTarget& target : state) target.Release();
    atlas.Release();
}

bool DebrisSide::IsAllocated() const {
    for (const framework::RenderTarget& target : state)
        if (!target.IsAllocated()) return false;
    return atlas.IsAllocated();
}

std::array<const framework::RenderTarget*, DebrisSide::kStages + 1> sideTargets(
    const DebrisSide& side) {
    return {&side.state[0], &side.state[1], &side.state[2], &side.state[3], &side.atlas};
}

}  // namespace debris
