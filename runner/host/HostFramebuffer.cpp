/*
 * Creates, clears, reads and deletes a framebuffer with a single colour texture, putting back the
 * bindings it changes. allocate() comes first; clear() and readPixels() then work on the names it
 * stored. release() returns the object to its empty state and needs the same GL context current.
 */
#include "runner/host/HostFramebuffer.h"

#include <array>

#include "runner/host/FramebufferBindingGuard.h"
#include "runner/host/TextureBindingGuard.h"

namespace runner {

bool HostFramebuffer::allocate(GLsizei width, GLsizei height) {
    // Released before the guards read the bindings: deleting a bound object resets its binding to
    // 0, so the guards cannot save a name that is about to disappear.
    release();
    FramebufferBindingGuard keepFramebuffers;
    TextureBindingGuard keepTexture;
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    width_ = width;
    height_ = height;
    // Runs after the sizes are stored, so a failed allocation leaves names and sizes all zero.
    if (!complete) release();
    return complete;
}

void HostFramebuffer::release() {
    if (framebuffer_ != 0) glDeleteFramebuffers(1, &framebuffer_);
    if (texture_ != 0) glDeleteTextures(1, &texture_);
    framebuffer_ = texture_ = 0;
    width_ = height_ = 0;
}

void HostFramebuffer::clear(float red, float green, float blue, float alpha) const {
    FramebufferBindingGuard keepFramebuffers;
    std::array<GLfloat, 4> previous{};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, previous.data());
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glClearColor(red, green, blue, alpha);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(previous[0], previous[1], previous[2], previous[3]);
}

std::vector<std::uint8_t> HostFramebuffer::readPixels(GLint x, GLint y, GLsizei width,
                                                      GLsizei height) const {
    // Widened before multiplying; a 2 by 3 rectangle takes 24 bytes.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    FramebufferBindingGuard keepFramebuffers;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

}  // namespace runner
