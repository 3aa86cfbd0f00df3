// Two render targets of one size and format with the framebuffer that draws both at once (colour
// outputs 0 and 1): one side of a pass that writes two results from one evaluation.
#pragma once

#include <GL/glew.h>

#include <array>

#include "framework/MultiTargetFramebuffer.h"
#include "framework/RenderTarget.h"

namespace framework {

struct TargetPair {
    // False when a target or the framebuffer cannot be made; the caller releases what was made.
    bool Allocate(int width, int height, GLenum format);
    void Release();
    bool IsAllocated() const { return framebuffer.GetFBOID() != 0; }

    RenderTarget outputs[2];  // colour output 0 and 1
    MultiTargetFramebuffer framebuffer;
};

std::array<const RenderTarget*, 2> sideTargets(const TargetPair& side);

}  // namespace framework
