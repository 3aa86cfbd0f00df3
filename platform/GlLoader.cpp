/*
 * Runs GLEW's loader in the current context, then judges success by the function pointers as well
 * as by the result code.
 */
#include "platform/GlLoader.h"

#include <GL/glew.h>

namespace platform {

bool loadGLEntryPoints() {
    glewExperimental = GL_TRUE;
    const GLenum result = glewInit();
    glGetError();  // glewInit may leave GL_INVALID_ENUM behind on core profiles.
    if (result != GLEW_OK && result != GLEW_ERROR_NO_GLX_DISPLAY) return false;
    // Needed because the tolerated error does not itself prove that anything was loaded.
    return glCreateShader != nullptr && glCreateProgram != nullptr &&
           glGenFramebuffers != nullptr && glGenVertexArrays != nullptr &&
           glActiveTexture != nullptr && glGenQueries != nullptr;
}

}  // namespace platform
