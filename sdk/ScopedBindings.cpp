/*
 * Reads the current binding from GL, binds the new object and puts the old one back at the end.
 * The saved names live in each scope object, so nested scopes must end in reverse order, with the
 * same context current. For texture units, a bit mask records which slots hold a saved texture.
 */
#include "sdk/ScopedBindings.h"

namespace ffglex {

namespace {

GLuint name(GLint value) {
    return static_cast<GLuint>(value);
}

}  // namespace

ScopedFBOBinding::ScopedFBOBinding(GLuint framebuffer) {
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previousDraw_);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previousRead_);
    // GL_FRAMEBUFFER replaces both the draw and the read binding, so both are saved first.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

ScopedFBOBinding::~ScopedFBOBinding() {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, name(previousDraw_));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, name(previousRead_));
}

ScopedShaderBinding::ScopedShaderBinding(GLuint program) {
    glGetIntegerv(GL_CURRENT_PROGRAM, &previous_);
    glUseProgram(program);
}

ScopedShaderBinding::~ScopedShaderBinding() {
    glUseProgram(name(previous_));
}

Scoped2DTextureBinding::Scoped2DTextureBinding(GLuint texture) {
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous_);
    glBindTexture(GL_TEXTURE_2D, texture);
}

Scoped2DTextureBinding::~Scoped2DTextureBinding() {
    // This acts on the unit active now, which must be the one active at construction.
    glBindTexture(GL_TEXTURE_2D, name(previous_));
}

ScopedTextureUnits::ScopedTextureUnits(std::initializer_list<UnitTexture> bindings) {
    for (const UnitTexture& binding : bindings) Bind(binding.unit, binding.texture);
}

void ScopedTextureUnits::Bind(GLuint unit, GLuint texture) {
    // Unit 3 gives the mask 8; a unit of 32 or more would overrun both the shift and previous_.
    const std::uint32_t bit = std::uint32_t{1} << unit;
    GLint active = GL_TEXTURE0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    // The texture query below reads the active unit, so the switch comes first.
    glActiveTexture(GL_TEXTURE0 + unit);
    // A second bind on a unit keeps the texture from before the first.
    if ((bound_ & bit) == 0) glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous_[unit]);
    glBindTexture(GL_TEXTURE_2D, texture);
    glActiveTexture(static_cast<GLenum>(active));
    bound_ |= bit;
}

void ScopedTextureUnits::Unbind() {
    if (bound_ == 0) return;
    GLint active = GL_TEXTURE0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    for (GLuint unit = 0; unit < kUnits; ++unit) {
        if ((bound_ & (std::uint32_t{1} << unit)) == 0) continue;
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, name(previous_[unit]));
    }
    glActiveTexture(static_cast<GLenum>(active));
    // With the mask cleared, the destructor does nothing after an explicit Unbind, and the next
    // Bind saves afresh.
    bound_ = 0;
}

}  // namespace ffglex
