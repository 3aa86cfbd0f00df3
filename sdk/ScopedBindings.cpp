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

ScopedUnitTexture::ScopedUnitTexture(GLuint unit, GLuint texture) : unit_(unit) {
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, texture);
    glActiveTexture(GL_TEXTURE0);
}

ScopedUnitTexture::~ScopedUnitTexture() {
    glActiveTexture(GL_TEXTURE0 + unit_);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace ffglex
