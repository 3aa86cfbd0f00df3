// A texture a later pass samples, with the size of one of its texels in uv units.
#pragma once

#include <GL/glew.h>

#include "pipeline/FrameGeometry.h"

namespace pipeline {

struct SampledTexture {
    GLuint texture = 0;  // 0: nothing to sample
    Texel texel;
};

}  // namespace pipeline
