// The blending that gathers the debris pieces in their layers (PieceLayers), in draw order:
// "over" for premultiplied colour on layers 0 and 1, a sum of glow on the colour of layers 2 and
// 3, and the largest floor shadow on the alpha of layer 2. Puts the blending of the four draw
// buffers back as it found it.
#pragma once

#include <GL/glew.h>

#include <array>

#include "debris/PieceLayers.h"

namespace debris {

class LayerBlending {
public:
    LayerBlending();
    ~LayerBlending();
    LayerBlending(const LayerBlending&) = delete;
    LayerBlending& operator=(const LayerBlending&) = delete;

private:
    struct Buffer {
        GLboolean enabled = GL_FALSE;
        GLint sourceRgb = GL_ONE, destinationRgb = GL_ZERO;
        GLint sourceAlpha = GL_ONE, destinationAlpha = GL_ZERO;
        GLint equationRgb = GL_FUNC_ADD, equationAlpha = GL_FUNC_ADD;
    };

    std::array<Buffer, PieceLayers::kLayers> saved_{};
};

}  // namespace debris
