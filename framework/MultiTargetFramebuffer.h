// A framebuffer that draws into several existing render targets at once (colour attachments 0, 1,
// ... in the order given), so one pass can write several results from one evaluation. It owns
// only the framebuffer.
#pragma once

#include <GL/glew.h>

#include <cassert>
#include <initializer_list>

#include "framework/RenderTarget.h"

namespace framework {

class MultiTargetFramebuffer {
public:
    static constexpr int kMaxTargets = 4;

    MultiTargetFramebuffer() = default;
    ~MultiTargetFramebuffer() {
        assert(framebuffer_ == 0);
    }  // Release must run while GL is current
    MultiTargetFramebuffer(const MultiTargetFramebuffer&) = delete;
    MultiTargetFramebuffer& operator=(const MultiTargetFramebuffer&) = delete;

    // The targets (one to kMaxTargets) must be allocated and of one size; fails when they cannot
    // be drawn into together.
    bool Attach(std::initializer_list<const RenderTarget*> targets);
    void Release();

    GLuint GetFBOID() const { return framebuffer_; }
    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }

private:
    GLuint framebuffer_ = 0;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace framework
