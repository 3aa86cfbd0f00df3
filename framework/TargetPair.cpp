/*
 * Makes both targets before joining them in one framebuffer and takes that framebuffer down first;
 * after a failed Allocate, Release is needed before a retry, since an allocated target refuses a
 * second Allocate.
 */
#include "framework/TargetPair.h"

namespace framework {

bool TargetPair::Allocate(int width, int height, GLenum format) {
    for (RenderTarget& target : outputs)
        if (!target.Allocate(width, height, format)) return false;
    return framebuffer.Attach({&outputs[0], &outputs[1]});
}

void TargetPair::Release() {
    framebuffer.Release();
    outputs[0].Release();
    outputs[1].Release();
}

std::array<const RenderTarget*, 2> sideTargets(const TargetPair& side) {
    return {&side.outputs[0], &side.outputs[1]};
}

}  // namespace framework
