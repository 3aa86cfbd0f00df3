// Keeps the draw and read framebuffer bindings across a scope.
#pragma once

#include <GL/glew.h>

namespace runner {

// Draw and read names are saved separately because binding GL_FRAMEBUFFER replaces both, while a
// host may have two different ones bound. Copying is deleted, since a copy would rebind the saved
// names a second time.
class FramebufferBindingGuard {
public:
    FramebufferBindingGuard() {
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw_);
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read_);
    }
    ~FramebufferBindingGuard() {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(draw_));
        glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read_));
    }
    FramebufferBindingGuard(const FramebufferBindingGuard&) = delete;
    FramebufferBindingGuard& operator=(const FramebufferBindingGuard&) = delete;

private:
    GLint draw_ = 0;
    GLint read_ = 0;
};

}  // namespace runner
