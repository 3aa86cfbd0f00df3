#include "debris/PieceLayers.h"

#include "sdk/ScopedBindings.h"

namespace debris {

bool PieceLayers::Ensure(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    if (framebuffer_ != 0 && width == width_ && height == height_) return true;
    Release();
    if (Allocate(width, height)) return true;
    Release();
    return false;
}

bool PieceLayers::Allocate(int width, int height) {
    width_ = width;
    height_ = height;
    glGenFramebuffers(1, &framebuffer_);
    glGenTextures(kLayers, textures_.data());
    glGenVertexArrays(1, &vertexArray_);
    if (framebuffer_ == 0 || vertexArray_ == 0) return false;
    for (const GLuint texture : textures_) {
        if (texture == 0) return false;
        // Read texel by texel; every texel that is read was written in the same frame.
        ffglex::Scoped2DTextureBinding bind(texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, width, height, 0, GL_RGBA, GL_FLOAT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    ffglex::ScopedFBOBinding bind(framebuffer_);
    std::array<GLenum, kLayers> attachments{};
    for (int i = 0; i < kLayers; ++i) {
        attachments[static_cast<std::size_t>(i)] = GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(i);
        glFramebufferTexture2D(GL_FRAMEBUFFER, attachments[static_cast<std::size_t>(i)],
                               GL_TEXTURE_2D, Texture(i), 0);
    }
    glDrawBuffers(kLayers, attachments.data());
    // A texture the driver could not store leaves its attachment incomplete.
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void PieceLayers::Release() {
    width_ = 0;
    height_ = 0;
    if (framebuffer_ != 0) glDeleteFramebuffers(1, &framebuffer_);
    for (GLuint& texture : textures_)
        if (texture != 0) glDeleteTextures(1, &texture);
    if (vertexArray_ != 0) glDeleteVertexArrays(1, &vertexArray_);
    framebuffer_ = 0;
    textures_ = {};
    vertexArray_ = 0;
}

}  // namespace debris
