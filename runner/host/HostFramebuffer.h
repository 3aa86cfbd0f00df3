// The framebuffer a host renders an effect into: one RGBA8 colour texture, read back to the CPU.
#pragma once

#include <GL/glew.h>

#include <cstdint>
#include <vector>

namespace runner {

class HostFramebuffer {
public:
    // Makes the framebuffer; one already held is released first. False when GL reports it
    // incomplete (nothing is then held). Leaves the host's bindings as they were.
    bool allocate(GLsizei width, GLsizei height);
    void release();
    // Clears every pixel to the colour; the clear colour and bindings are left as they were.
    void clear(float red, float green, float blue, float alpha) const;
    // The pixels of the rectangle whose lower-left corner is (x, y), RGBA8, rows from the bottom
    // of the rectangle upwards (OpenGL's bottom-left origin).
    std::vector<std::uint8_t> readPixels(GLint x, GLint y, GLsizei width, GLsizei height) const;
    std::vector<std::uint8_t> readPixels() const { return readPixels(0, 0, width_, height_); }

    GLuint name() const { return framebuffer_; }
    GLsizei width() const { return width_; }
    GLsizei height() const { return height_; }

private:
    GLuint framebuffer_ = 0;
    GLuint texture_ = 0;
    GLsizei width_ = 0;
    GLsizei height_ = 0;
};

}  // namespace runner
