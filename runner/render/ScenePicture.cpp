/*
 * Copies each frame's pixels into its scene, leaving the pixels unchanged.
 */
#include "runner/render/ScenePicture.h"

namespace runner {

bool ScenePicture::change(SourceFrame& frame) {
    frame.scene = frame.pixels;
    return true;
}

}  // namespace runner
