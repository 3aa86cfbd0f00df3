/*
 * Joins two equally sized textures in one framebuffer, validating them before any GL object is
 * made and publishing the size only after the completeness check.
 */
#include "framework/PairFramebuffer.h"

#include "sdk/ScopedBindings.h"

namespace framework {

bool PairFramebuffer::Attach(const RenderTarget& first, const RenderTarget& second) {
    // Runs before the checks, so a rejected pair leaves this object empty instead of keeping the
    // previous one.
    Release();
    if (!first.IsAllocated() || !second.IsAllocated() || first.GetWidth() != second.GetWidth() ||
        first.GetHeight() != second.GetHeight())
        return false;
    glGenFramebuffers(1, &framebuffer_);
    if (framebuffer_ == 0) return false;
    GLenum status;
    {
        ffglex::ScopedFBOBinding bind(framebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                               first.GetTextureID(), 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, GL_TEXTURE_2D,
                               second.GetTextureID(), 0);
        const GLenum buffers[] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
        // Without this call the second target would receive nothing, since colour output goes to
        // attachment 0 by default.
        glDrawBuffers(2, buffers);
        status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    }
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Release();
        return false;
    }
    width_ = first.GetWidth();
    height_ = first.GetHeight();
    return true;
}

// Can be repeated: the zeroed name skips the delete, and it is also what the destructor asserts.
void PairFramebuffer::Release() {
    if (framebuffer_ != 0) glDeleteFramebuffers(1, &framebuffer_);
    framebuffer_ = 0;
    width_ = 0;
    height_ = 0;
}

}  // namespace framework
