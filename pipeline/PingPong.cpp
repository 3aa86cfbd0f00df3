/*
 * Allocates, frees and swaps two targets; a failed allocation ends in the same state as Release.
 */
#include "pipeline/PingPong.h"

namespace pipeline {

bool PingPong::Allocate(const Size& size, GLenum format, bool clear) {
    Release();
    for (framework::RenderTarget& target : targets_) {
        if (!target.Allocate(size.width, size.height, format)) {
            Release();
            return false;
        }
        if (clear) target.ClearToTransparent();
    }
    return true;
}

void PingPong::Release() {
    targets_[0].Release();
    targets_[1].Release();
    current_ = 0;
    warmUp_ = kWarmUpFrames;
}

void PingPong::Flip() {
    current_ ^= 1;
    // From 2, Warm stays 0 for the first two draws and becomes 1 for the third.
    if (warmUp_ > 0) --warmUp_;
}

}  // namespace pipeline
