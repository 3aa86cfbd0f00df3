// Saves the host's GL state that a plugin call may change and puts it back when the call ends, so
// the host finds its context as it left it whatever path the call took.
#pragma once

#include <GL/glew.h>

#include <array>

namespace ffglex {

class HostStateGuard {
public:
    static constexpr int kUnits = 16;

    HostStateGuard();
    ~HostStateGuard();
    HostStateGuard(const HostStateGuard&) = delete;
    HostStateGuard& operator=(const HostStateGuard&) = delete;

private:
    GLint drawFramebuffer_ = 0, readFramebuffer_ = 0;
    std::array<GLint, 4> viewport_{};
    GLint program_ = 0;
    GLint activeUnit_ = GL_TEXTURE0;
    std::array<GLint, kUnits> textures_{};
    GLint vertexArray_ = 0, arrayBuffer_ = 0;
    GLboolean blend_ = GL_FALSE, depthTest_ = GL_FALSE, cullFace_ = GL_FALSE, scissor_ = GL_FALSE;
    std::array<GLboolean, 4> colorMask_{};
    std::array<GLfloat, 4> clearColor_{};
};

}  // namespace ffglex
