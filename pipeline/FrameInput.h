// The picture a pass reads: a texture and the share of it the picture covers. Hosts may hand
// over textures larger than the picture (hardware sizes); every sample is kept inside maxUV.
#pragma once

#include <GL/glew.h>

#include "sdk/FFGLTypes.h"

namespace pipeline {

struct FrameInput {
    GLuint texture = 0;
    float maxU = 1.0f;
    float maxV = 1.0f;
    int width = 0;  // the picture's size in texels
    int height = 0;
};

// The first input texture of a process call, or null when the call carries none.
const FFGLTextureStruct* firstInput(const ProcessOpenGLStruct* process);

// The host's texture with maxUV = picture size over allocated size (an allocated side of 0 counts
// as 1).
FrameInput frameInput(const FFGLTextureStruct& input);

}  // namespace pipeline
