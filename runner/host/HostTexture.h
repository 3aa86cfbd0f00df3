// An input texture as a host hands it to an effect: GL_TEXTURE_2D, RGBA8, linear filtering, clamp
// to edge, possibly larger than the picture it carries. The picture sits in the lower-left corner;
// the rest holds kOutsideColour so that a plugin reading past the picture shows in its output.
#pragma once

#include <GL/glew.h>

#include <array>
#include <cstdint>
#include <vector>

#include "sdk/FFGLTypes.h"

namespace runner {

class HostTexture {
public:
    static constexpr std::array<std::uint8_t, 4> kOutsideColour = {255, 0, 255, 255};

    // Makes the texture at the hardware size with every texel kOutsideColour; a texture already
    // held is released first. Binds nothing permanently.
    void allocate(FFUInt32 width, FFUInt32 height, FFUInt32 hardwareWidth, FFUInt32 hardwareHeight);
    // Writes a picture of width x height RGBA8 texels, rows from the bottom, into the lower-left
    // corner. The picture must have the size given to allocate().
    void upload(const std::vector<std::uint8_t>& picture);
    // Deletes the GL texture; the GL context that made it must be current.
    void release();

    bool isAllocated() const { return name_ != 0; }
    // The record a host passes in the process call.
    FFGLTextureStruct record() const {
        return {width_, height_, hardwareWidth_, hardwareHeight_, name_};
    }

private:
    GLuint name_ = 0;
    FFUInt32 width_ = 0;
    FFUInt32 height_ = 0;
    FFUInt32 hardwareWidth_ = 0;
    FFUInt32 hardwareHeight_ = 0;
};

}  // namespace runner
