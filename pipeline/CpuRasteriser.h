// Whether the GL renderer rasterises on the CPU. Such a renderer runs every side of a branch for
// every pixel, so work a branch would skip on a GPU is only saved there by splitting the draw.
#pragma once

#include <string_view>

namespace pipeline {

// `renderer` is the GL_RENDERER string.
bool isCpuRasteriser(std::string_view renderer);

}  // namespace pipeline
