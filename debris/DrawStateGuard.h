// Switches off, for the debris passes, every fixed-function state a host may leave on that would
// change what a full-screen draw writes (blending, scissor, depth and stencil tests, face culling,
// sRGB conversion, a partial colour mask), and puts the host's settings back afterwards.
#pragma once

#include <GL/glew.h>

#include <array>

namespace debris {

class DrawStateGuard {
public:
    DrawStateGuard();
    ~DrawStateGuard();
    DrawStateGuard(const DrawStateGuard&) = delete;
    DrawStateGuard& operator=(const DrawStateGuard&) = delete;

private:
    static constexpr std::array<GLenum, 6> kCapabilities = {GL_BLEND,      GL_SCISSOR_TEST,
                                                            GL_DEPTH_TEST, GL_STENCIL_TEST,
                                                            GL_CULL_FACE,  GL_FRAMEBUFFER_SRGB};

    std::array<GLboolean, kCapabilities.size()> enabled_{};
    std::array<GLboolean, 4> colourMask_{};
};

}  // namespace debris
