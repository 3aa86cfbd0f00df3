/*
 * Ties up to four textures owned elsewhere to one GL framebuffer. Attach checks the targets,
 * builds the framebuffer and records the size only once GL reports it complete. Release returns
 * the object to its empty state, which each failed Attach also leaves behind.
 */
#include "framework/MultiTargetFramebuffer.h"

#include <algorithm>
#include <array>

#include "sdk/ScopedBindings.h"

namespace framework {

bool MultiTargetFramebuffer::Attach(std::initializer_list<const RenderTarget*> targets) {
    // Dropping the old framebuffer first lets Attach be called again without leaking it, but a
    // failed call also loses the earlier attachment.
    Release();
    if (targets.size() == 0 || targets.size() > kMaxTargets) return false;
    const RenderTarget& first = **targets.begin();
    const bool drawable = std::all_of(targets.begin(), targets.end(), [&](const RenderTarget* t) {
        return t->IsAllocated() && t->GetWidth() == first.GetWidth() &&
               t->GetHeight() == first.GetHeight();
    });
    if (!drawable) return false;
    glGenFramebuffers(1, &framebuffer_);
    if (framebuffer_ == 0) return false;
    // Declared outside the block so that the scoped binding ends before a failure deletes the
    // framebuffer.
    GLenum status;
    {
        ffglex::ScopedFBOBinding bind(framebuffer_);
        std::array<GLenum, kMaxTargets> buffers{};
        GLsizei count = 0;
        for (const RenderTarget* target : targets) {
            buffers[static_cast<size_t>(count)] = GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(count);
            glFramebufferTexture2D(GL_FRAMEBUFFER, buffers[static_cast<size_t>(count)],
                                   GL_TEXTURE_2D, target->GetTextureID(), 0);
            ++count;
        }
        // A new framebuffer writes to colour attachment 0 only, so the list is needed; three
        // targets enable attachments 0 to 2.
        glDrawBuffers(count, buffers.data());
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

void MultiTargetFramebuffer::Release() {
    if (framebuffer_ != 0) glDeleteFramebuffers(1, &framebuffer_);
    framebuffer_ = 0;
    width_ = 0;
    height_ = 0;
}

}  // namespace framework
