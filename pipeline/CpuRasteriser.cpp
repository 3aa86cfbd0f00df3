/*
 * Searches the renderer string for any of three software renderer names, case-sensitively and
 * anywhere in it, and otherwise answers false.
 */
#include "pipeline/CpuRasteriser.h"

#include <array>

namespace pipeline {

bool isCpuRasteriser(std::string_view renderer) {
    static constexpr std::array<std::string_view, 3> kNames = {"llvmpipe", "softpipe",
                                                               "SwiftShader"};
    for (std::string_view name : kNames)
        if (renderer.find(name) != std::string_view::npos) return true;
    return false;
}

}  // namespace pipeline
