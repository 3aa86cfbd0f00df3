/*
 * Manages two sides of two textures, with one framebuffer per side, so a single draw fills both
 * outputs of the next side and Flip makes them current together.
 */
#include "pipeline/PingPongPair.h"

namespace pipeline {

bool PingPongPair::Allocate(const Size& size, GLenum format) {
    Release();
    for (int side = 0; side < 2; ++side) {
        for (framework::RenderTarget& target : targets_[side]) {
            if (!target.Allocate(size.width, size.height, format)) {
                Release();
                return false;
            }
            target.ClearToTransparent();
        }
        // A framebuffer is attached once both of its targets exist; a failure on side 1 frees side
        // 0 too.
        if (!framebuffers_[side].Attach({&targets_[side][0], &targets_[side][1]})) {
            Release();
            return false;
        }
    }
    return true;
}

void PingPongPair::Release() {
    for (int side = 0; side < 2; ++side) {
        framebuffers_[side].Release();
        targets_[side][0].Release();
        targets_[side][1].Release();
    }
    current_ = 0;
    warmUp_ = kWarmUpFrames;
}

void PingPongPair::Flip() {
    current_ ^= 1;
    if (warmUp_ > 0) --warmUp_;
}

}  // namespace pipeline
