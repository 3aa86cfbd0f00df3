// The GL names alive in the current context, by kind, as the host sees them: what is left of a
// plugin's objects can be told without any help from the plugin.
#pragma once

#include <GL/glew.h>

#include <ostream>
#include <vector>

namespace hosttest {

struct LiveGLNames {
    // Names above this are not probed; drivers hand out small names first.
    static constexpr GLuint kProbedNames = 16384;

    int textures = 0, framebuffers = 0, renderbuffers = 0, programs = 0, shaders = 0, buffers = 0,
        vertexArrays = 0, queries = 0, samplers = 0;

    static LiveGLNames count();
    bool operator==(const LiveGLNames&) const = default;
    // No kind has more live names than in `limit`.
    bool fitsWithin(const LiveGLNames& limit) const;
};

std::ostream& operator<<(std::ostream& out, const LiveGLNames& names);

// One live 2D texture with its level-0 size.
struct LiveTexture {
    GLuint name = 0;
    GLint width = 0;
    GLint height = 0;
};

// Every live texture name of the current context among the probed names, with its size, leaving
// the 2D binding of the active unit as it was.
std::vector<LiveTexture> liveTextures();

}  // namespace hosttest
