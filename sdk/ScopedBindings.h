// Scoped GL bindings: each binds in its constructor and, in its destructor, restores what the
// framework relies on afterwards (the framebuffers bound before, program 0, unit 0, texture 0).
#pragma once

#include <GL/glew.h>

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

// Binds a texture on a unit and leaves unit 0 active, both undone at the end of the scope.
class ScopedUnitTexture {
public:
    ScopedUnitTexture(GLuint unit, GLuint texture);
    ~ScopedUnitTexture();
    ScopedUnitTexture(const ScopedUnitTexture&) = delete;
    ScopedUnitTexture& operator=(const ScopedUnitTexture&) = delete;

private:
    GLuint unit_;
};

}  // namespace ffglex
