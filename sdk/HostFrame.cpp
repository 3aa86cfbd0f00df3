/*
 * Reads the draw framebuffer binding and the viewport out of GL and applies that viewport again;
 * both need the host's context current.
 */
#include "sdk/HostFrame.h"

namespace ffglex {

HostFrame HostFrame::Current() {
    HostFrame frame;
    GLint framebuffer = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
    glGetIntegerv(GL_VIEWPORT, frame.viewport.data());
    frame.framebuffer = static_cast<GLuint>(framebuffer);
    return frame;
}

void HostFrame::ApplyViewport() const {
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

}  // namespace ffglex
