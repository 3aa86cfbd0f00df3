// A framebuffer that draws into two existing render targets at once (colour attachments 0 and 1),
// so one pass can write two results from one evaluation. It owns only the framebuffer.
#pragma once

#include <GL/glew.h>

#include <cassert>

#include "framework/RenderTarget.h"

namespace framework {

class PairFramebuffer {
public:
    PairFramebuffer() = default;
    ~PairFramebuffer() { assert(framebuffer_ == 0); }  // Release must run while GL is current
    PairFramebuffer(const PairFramebuffer&) = delete;
    PairFramebuffer& operator=(const PairFramebuffer&) = delete;

    // The targets must be allocated and of one size; fails when the pair cannot be drawn into.
    bool Attach(const RenderTarget& first, const RenderTarget& second);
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
