/*
 * Reads the first texture out of a host call and reduces its sizes to the picture and its share of
 * the allocated texture.
 */
#include "pipeline/FrameInput.h"

#include <algorithm>

namespace pipeline {

const FFGLTextureStruct* firstInput(const ProcessOpenGLStruct* process) {
    if (process == nullptr || process->numInputTextures == 0 || process->inputTextures == nullptr)
        return nullptr;
    return process->inputTextures[0];
}

FrameInput frameInput(const FFGLTextureStruct& input) {
    // A 1920 x 1080 picture in a 2048 x 2048 texture gets maxU 0.9375 and maxV about 0.527.
    return {
        .texture = input.Handle,
        .maxU = static_cast<float>(input.Width) /
                static_cast<float>(std::max<FFUInt32>(1, input.HardwareWidth)),
        .maxV = static_cast<float>(input.Height) /
                static_cast<float>(std::max<FFUInt32>(1, input.HardwareHeight)),
        .width = static_cast<int>(input.Width),
        .height = static_cast<int>(input.Height),
    };
}

}  // namespace pipeline
