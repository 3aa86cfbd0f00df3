/*
 * Creates a texture at the hardware size, fills it with a marker colour and later overwrites its
 * lower-left corner with pictures. allocate() must precede upload(), which takes the texture name
 * and the picture size from it. Both leave the caller's 2D texture binding in place.
 */
#include "runner/host/HostTexture.h"

#include "runner/host/TextureBindingGuard.h"

namespace runner {

void HostTexture::allocate(FFUInt32 width, FFUInt32 height, FFUInt32 hardwareWidth,
                           FFUInt32 hardwareHeight) {
    release();
    width_ = width;
    height_ = height;
    hardwareWidth_ = hardwareWidth;
    hardwareHeight_ = hardwareHeight;
    // Four bytes per texel, so a hardware size of 128 by 64 takes 32768 bytes.
    std::vector<std::uint8_t> fill(std::size_t{hardwareWidth} * hardwareHeight * 4);
    for (std::size_t i = 0; i < fill.size(); i += 4) {
        for (std::size_t c = 0; c < 4; ++c) fill[i + c] = kOutsideColour[c];
    }
    TextureBindingGuard keep;
    glGenTextures(1, &name_);
    glBindTexture(GL_TEXTURE_2D, name_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(hardwareWidth),
                 static_cast<GLsizei>(hardwareHeight), 0, GL_RGBA, GL_UNSIGNED_BYTE, fill.data());
}

void HostTexture::upload(const std::vector<std::uint8_t>& picture) {
    TextureBindingGuard keep;
    glBindTexture(GL_TEXTURE_2D, name_);
    // Reads width_ * height_ * 4 bytes, 20000 for a 100 by 50 picture; texels outside that
    // rectangle keep the marker colour.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(width_),
                    static_cast<GLsizei>(height_), GL_RGBA, GL_UNSIGNED_BYTE, picture.data());
}

void HostTexture::release() {
    if (name_ != 0) glDeleteTextures(1, &name_);
    name_ = 0;
    width_ = height_ = hardwareWidth_ = hardwareHeight_ = 0;
}

}  // namespace runner
