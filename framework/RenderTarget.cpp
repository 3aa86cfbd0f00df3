/*
 * Creates, clears and deletes a colour texture together with the framebuffer that draws into it.
 * Once Allocate has generated the ids, each failure goes through Release, so a target ends up
 * holding both objects or neither. The calls need a current GL context, and resizing means Release
 * followed by Allocate.
 */
#include "framework/RenderTarget.h"

#include "sdk/ScopedBindings.h"

namespace framework {

int RenderTarget::MaxSide() {
    GLint side = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &side);
    return side;
}

bool RenderTarget::Allocate(int width, int height, GLenum internalFormat, TextureFilter filter) {
    if (framebuffer_ != 0) return false;
    if (width <= 0 || height <= 0) return false;
    width_ = width;
    height_ = height;
    format_ = internalFormat;
    glGenFramebuffers(1, &framebuffer_);
    glGenTextures(1, &texture_);
    if (framebuffer_ == 0 || texture_ == 0) {
        Release();
        return false;
    }
    {
        ffglex::Scoped2DTextureBinding bind(texture_);
        // The null pointer reserves storage without uploading pixels, so the contents are
        // undefined until the first clear or draw.
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormat), width, height, 0,
                     GL_RGBA, internalFormat == GL_RGBA8 ? GL_UNSIGNED_BYTE : GL_FLOAT, nullptr);
        const GLint mode = filter == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
        // Only level 0 exists, and GL's default minifying filter expects mipmaps, so without this
        // the texture would be incomplete when sampled.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mode);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mode);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    GLenum status;
    {
        ffglex::ScopedFBOBinding bind(framebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
        status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    }
    // A texture the driver could not store leaves the attachment incomplete.
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Release();
        return false;
    }
    return true;
}

void RenderTarget::ClearToTransparent() const {
    // A clear is not bounded by the viewport, which stays as the caller set it.
    ffglex::ScopedFBOBinding bind(framebuffer_);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void RenderTarget::Release() {
    width_ = 0;
    height_ = 0;
    if (framebuffer_ != 0) glDeleteFramebuffers(1, &framebuffer_);
    if (texture_ != 0) glDeleteTextures(1, &texture_);
    // Zero is what IsAllocated and the destructor's assertion test, and it lets Allocate run
    // again.
    framebuffer_ = 0;
    texture_ = 0;
}

}  // namespace framework
