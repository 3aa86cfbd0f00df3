#include "debris/PieceLayers.h"

#include "sdk/ScopedBindings.h"

namespace debris {

bool PieceLayers::Ensure(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    if (framebuffers_[kInFront] != 0 && width == width_ && height == height_) return true;
    Release();
    if (Allocate(width, height)) return true;
    Release();
    return false;
}

bool PieceLayers::Allocate(int width, int height) {
    width_ = width;
    height_ = height;
    glGenFramebuffers(kSides, framebuffers_.data());
    glGenTextures(kLayers, textures_.data());
    glGenVertexArrays(1, &vertexArray_);
    if (framebuffers_[kInFront] == 0 || framebuffers_[kBehind] == 0 || vertexArray_ == 0)
        return false;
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
    // Layers 0 and 2 in front, 1 and 3 behind; each framebuffer leaves the other side's draw
    // buffers out, so the piece program's outputs for them go nowhere.
    for (int side = 0; side < kSides; ++side) {
        ffglex::ScopedFBOBinding bind(framebuffers_[static_cast<std::size_t>(side)]);
        std::array<GLenum, kLayers> drawBuffers{};
        for (int i = 0; i < kLayers; ++i) {
            if (i % kSides != side) continue;
            const GLenum attachment = GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(i);
            glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, Texture(i), 0);
            drawBuffers[static_cast<std::size_t>(i)] = attachment;
        }
        glDrawBuffers(kLayers, drawBuffers.data());
        // A texture the driver could not store leaves its attachment incomplete.
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;
    }
    return true;
}

void PieceLayers::Release() {
    width_ = 0;
    height_ = 0;
    for (GLuint& framebuffer : framebuffers_)
        if (framebuffer != 0) glDeleteFramebuffers(1, &framebuffer);
    for (GLuint& texture : textures_)
        if (texture != 0) glDeleteTextures(1, &texture);
    if (vertexArray_ != 0) glDeleteVertexArrays(1, &vertexArray_);
    framebuffers_ = {};
    textures_ = {};
    vertexArray_ = 0;
}

}  // namespace debris
