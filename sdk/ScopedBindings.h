// Scoped GL bindings: each binds in its constructor and, in its destructor, restores what the
// framework relies on afterwards (the framebuffers bound before, program 0, unit 0, texture 0).
#pragma once

#include <GL/glew.h>

#include <cstdint>
#include <initializer_list>

namespace ffglex {

// Binds a framebuffer for drawing and reading; restores the draw and read framebuffers that were
// bound before.
class ScopedFBOBinding {
public:
    explicit ScopedFBOBinding(GLuint framebuffer);
    ~ScopedFBOBinding();
    ScopedFBOBinding(const ScopedFBOBinding&) = delete;
    ScopedFBOBinding& operator=(const ScopedFBOBinding&) = delete;

private:
    GLint previousDraw_ = 0;
    GLint previousRead_ = 0;
};

// Puts a program in use; program 0 afterwards.
class ScopedShaderBinding {
public:
    explicit ScopedShaderBinding(GLuint program) { glUseProgram(program); }
    ~ScopedShaderBinding() { glUseProgram(0); }
    ScopedShaderBinding(const ScopedShaderBinding&) = delete;
    ScopedShaderBinding& operator=(const ScopedShaderBinding&) = delete;
};

// Makes texture unit n active; unit 0 afterwards.
class ScopedSamplerActivation {
public:
    explicit ScopedSamplerActivation(GLuint unit) { glActiveTexture(GL_TEXTURE0 + unit); }
    ~ScopedSamplerActivation() { glActiveTexture(GL_TEXTURE0); }
    ScopedSamplerActivation(const ScopedSamplerActivation&) = delete;
    ScopedSamplerActivation& operator=(const ScopedSamplerActivation&) = delete;
};

// Binds a texture to a target of the active unit; texture 0 there afterwards.
class ScopedTextureBinding {
public:
    ScopedTextureBinding(GLenum target, GLuint texture) : target_(target) {
        glBindTexture(target, texture);
    }
    ~ScopedTextureBinding() { glBindTexture(target_, 0); }
    ScopedTextureBinding(const ScopedTextureBinding&) = delete;
    ScopedTextureBinding& operator=(const ScopedTextureBinding&) = delete;

private:
    GLenum target_;
};

class Scoped2DTextureBinding : public ScopedTextureBinding {
public:
    explicit Scoped2DTextureBinding(GLuint texture)
        : ScopedTextureBinding(GL_TEXTURE_2D, texture) {}
};

// Binds 2D textures on texture units and unbinds exactly the units it bound, at the end of the
// scope or on Unbind, leaving unit 0 active either way. The one way the framework binds the
// textures of a pass; an effect keeps one as a member to span its Bind/Unbind input hooks.
class ScopedTextureUnits {
public:
    struct UnitTexture {
        GLuint unit;
        GLuint texture;
    };

    ScopedTextureUnits() = default;
    ScopedTextureUnits(std::initializer_list<UnitTexture> bindings);
    ~ScopedTextureUnits() { Unbind(); }
    ScopedTextureUnits(const ScopedTextureUnits&) = delete;
    ScopedTextureUnits& operator=(const ScopedTextureUnits&) = delete;

    // Binds `texture` on `unit` (below 32) and leaves unit 0 active.
    void Bind(GLuint unit, GLuint texture);
    // Binds texture 0 on every unit bound since the last Unbind; nothing when there is none.
    void Unbind();

private:
    std::uint32_t bound_ = 0;  // one bit per unit
};

}  // namespace ffglex
