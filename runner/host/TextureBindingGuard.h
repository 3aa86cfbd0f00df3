// Keeps the 2D texture of the active unit across a scope, so that the host's own texture work
// leaves the bindings it had.
#pragma once

#include <GL/glew.h>

namespace runner {

class TextureBindingGuard {
public:
    TextureBindingGuard() { glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous_); }
    ~TextureBindingGuard() { glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous_)); }
    TextureBindingGuard(const TextureBindingGuard&) = delete;
    TextureBindingGuard& operator=(const TextureBindingGuard&) = delete;

private:
    GLint previous_ = 0;
};

}  // namespace runner
