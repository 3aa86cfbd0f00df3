/*
 * Takes stock of GL objects by asking the context about every name from 1 to kProbedNames, so the
 * context in question must be current on the calling thread. A count taken before some work can be
 * held against one taken after it with fitsWithin, and the stream operator prints both when a test
 * fails. liveTextures walks the same names but returns the textures themselves with their sizes.
 */
#include "LiveGLNames.h"

#include "runner/host/TextureBindingGuard.h"

namespace hosttest {

LiveGLNames LiveGLNames::count() {
    LiveGLNames live;
    // Name 0 is never an object, so probing starts at 1. Each glIs call answers 1 or 0, which
    // makes the sum a count. A texture name that was generated but never bound does not count yet.
    for (GLuint name = 1; name <= kProbedNames; ++name) {
        live.textures += glIsTexture(name);
        live.framebuffers += glIsFramebuffer(name);
        live.renderbuffers += glIsRenderbuffer(name);
        live.programs += glIsProgram(name);
        live.shaders += glIsShader(name);
        live.buffers += glIsBuffer(name);
        live.vertexArrays += glIsVertexArray(name);
        live.queries += glIsQuery(name);
        live.samplers += glIsSampler(name);
    }
    return live;
}

bool LiveGLNames::fitsWithin(const LiveGLNames& limit) const {
    // Each kind is held to its own limit, so fewer buffers cannot make up for one texture too
    // many.
    return textures <= limit.textures && framebuffers <= limit.framebuffers &&
           renderbuffers <= limit.renderbuffers && programs <= limit.programs &&
           shaders <= limit.shaders && buffers <= limit.buffers &&
           vertexArrays <= limit.vertexArrays && queries <= limit.queries &&
           samplers <= limit.samplers;
}

std::ostream& operator<<(std::ostream& out, const LiveGLNames& n) {
    return out << n.textures << " textures, " << n.framebuffers << " framebuffers, "
               << n.renderbuffers << " renderbuffers, " << n.programs << " programs, " << n.shaders
               << " shaders, " << n.buffers << " buffers, " << n.vertexArrays << " vertex arrays, "
               << n.queries << " queries, " << n.samplers << " samplers";
}

std::vector<LiveTexture> liveTextures() {
    std::vector<LiveTexture> textures;
    // The loop rebinds the 2D target for each texture, and the guard puts the caller's binding
    // back on return.
    runner::TextureBindingGuard binding;
    for (GLuint name = 1; name <= LiveGLNames::kProbedNames; ++name) {
        if (!glIsTexture(name)) continue;
        LiveTexture texture{name, 0, 0};
        glBindTexture(GL_TEXTURE_2D, name);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &texture.width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &texture.height);
        textures.push_back(texture);
    }
    return textures;
}

}  // namespace hosttest
