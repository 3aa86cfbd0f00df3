#include "sdk/ScopedBindings.h"

namespace ffglex {

ScopedFBOBinding::ScopedFBOBinding(GLuint framebuffer) {
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previousDraw_);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previousRead_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

ScopedFBOBinding::~ScopedFBOBinding() {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(previousDraw_));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previousRead_));
}

ScopedTextureUnits::ScopedTextureUnits(std::initializer_list<UnitTexture> bindings) {
    for (const UnitTexture& binding : bindings) Bind(binding.unit, binding.texture);
}

void ScopedTextureUnits::Bind(GLuint unit, GLuint texture) {
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, texture);
    glActiveTexture(GL_TEXTURE0);
    bound_ |= std::uint32_t{1} << unit;
}

void ScopedTextureUnits::Unbind() {
    if (bound_ == 0) return;
    for (GLuint unit = 0; unit < 32; ++unit) {
        if ((bound_ & (std::uint32_t{1} << unit)) == 0) continue;
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    glActiveTexture(GL_TEXTURE0);
    bound_ = 0;
}

}  // namespace ffglex
