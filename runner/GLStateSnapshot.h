// The part of a GL context's state that a host relies on across a plugin call: framebuffer
// bindings, viewport, program, texture units 0..15, vertex array and buffer bindings, the usual
// enables, colour mask and clear colour.
#pragma once

#include <GL/glew.h>

#include <array>
#include <string>

namespace runner {

class GLStateSnapshot {
public:
    static constexpr int kTextureUnits = 16;

    // Reads the state of the current context. Leaves the context as it found it.
    static GLStateSnapshot capture();

    bool operator==(const GLStateSnapshot&) const = default;
    // One line per field that differs, "name: this -> other"; empty when equal.
    std::string describeDifference(const GLStateSnapshot& other) const;

private:
    GLint drawFramebuffer_ = 0;
    GLint readFramebuffer_ = 0;
    std::array<GLint, 4> viewport_{};
    GLint program_ = 0;
    GLint activeTexture_ = 0;
    std::array<GLint, kTextureUnits> textures2D_{};
    GLint vertexArray_ = 0;
    GLint arrayBuffer_ = 0;
    GLboolean blend_ = GL_FALSE;
    GLboolean depthTest_ = GL_FALSE;
    GLboolean cullFace_ = GL_FALSE;
    GLboolean scissorTest_ = GL_FALSE;
    std::array<GLboolean, 4> colourMask_{};
    std::array<GLfloat, 4> clearColour_{};
};

}  // namespace runner
