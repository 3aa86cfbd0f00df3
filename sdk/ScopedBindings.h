// Scoped GL bindings: each binds in its constructor and, in its destructor, restores what was
// bound before it, so scopes nest: an inner scope hands the outer one back its framebuffers,
// program or textures.
#pragma once

#include <GL/glew.h>

#include <array>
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

// Puts a program in use; restores the program that was in use before.
class ScopedShaderBinding {
public:
    explicit ScopedShaderBinding(GLuint program);
    ~ScopedShaderBinding();
    ScopedShaderBinding(const ScopedShaderBinding&) = delete;
    ScopedShaderBinding& operator=(const ScopedShaderBinding&) = delete;

private:
    GLint previous_ = 0;
};

// Binds a 2D texture on the active unit; restores the texture bound there before.
class Scoped2DTextureBinding {
public:
    explicit Scoped2DTextureBinding(GLuint texture);
    ~Scoped2DTextureBinding();
    Scoped2DTextureBinding(const Scoped2DTextureBinding&) = delete;
    Scoped2DTextureBinding& operator=(const Scoped2DTextureBinding&) = delete;

private:
    GLint previous_ = 0;
};

// Binds 2D textures on texture units and, at the end of the scope or on Unbind, gives exactly the
// units it bound back the textures they held before its first bind there. The active unit is the
// same before and after either call. The one way the framework binds the textures of a pass; an
// effect keeps one as a member to span its Bind/Unbind input hooks.
class ScopedTextureUnits {
public:
    static constexpr GLuint kUnits = 32;

    struct UnitTexture {
        GLuint unit;
        GLuint texture;
    };

    ScopedTextureUnits() = default;
    ScopedTextureUnits(std::initializer_list<UnitTexture> bindings);
    ~ScopedTextureUnits() { Unbind(); }
    ScopedTextureUnits(const ScopedTextureUnits&) = delete;
    ScopedTextureUnits& operator=(const ScopedTextureUnits&) = delete;

    // Binds `texture` on `unit` (below kUnits).
    void Bind(GLuint unit, GLuint texture);
    // Restores every unit bound since the last Unbind; nothing when there is none.
    void Unbind();

private:
    std::uint32_t bound_ = 0;  // one bit per unit
    std::array<GLint, kUnits> previous_{};
};

}  // namespace ffglex
