/*
 * Creates, clears and frees both sides of the piece state and the atlas as one set. Ensure either
 * leaves the full set allocated or releases everything and returns false.
 */
#include "debris/DebrisTargets.h"

namespace debris {

bool DebrisTargets::Ensure() {
    // An existing set is returned untouched, so pieces in flight keep their state.
    if (IsAllocated()) return true;
    // Drops the remains of an incomplete set before allocating anew.
    Release();
    if (!Allocate()) {
        Release();
        return false;
    }
    // New texture storage has undefined contents, and the first frame would otherwise read it as
    // piece state.
    for (int side = 0; side < 2; ++side) {
        for (const framework::RenderTarget& target : state_[side]) target.ClearToTransparent();
        atlas_[side].ClearToTransparent();
    }
    return true;
}

bool DebrisTargets::Allocate() {
    for (int side = 0; side < 2; ++side) {
        for (framework::RenderTarget& target : state_[side]) {
            // The state is read texel by texel; nearest filtering keeps any read of it exact.
            if (!target.Allocate(kPieces, 1, GL_RGBA32F, framework::TextureFilter::Nearest))
                return false;
        }
        if (!atlas_[side].Allocate(kAtlasWidth, kAtlasHeight, GL_RGBA8)) return false;
    }
    return true;
}

void DebrisTargets::Release() {
    for (int side = 0; side < 2; ++side) {
        for (framework::RenderTarget& target : state_[side]) target.Release();
        atlas_[side].Release();
    }
}

bool DebrisTargets::IsAllocated() const {
    for (int side = 0; side < 2; ++side) {
        for (const framework::RenderTarget& target : state_[side])
            if (!target.IsAllocated()) return false;
        if (!atlas_[side].IsAllocated()) return false;
    }
    return true;
}

}  // namespace debris
