/*
 * Applies the person matte to a frame's pixels in place, using the picture size given at
 * construction and one matte object for all frames.
 */
#include "runner/render/PersonMatteSource.h"

namespace runner {

PersonMatteSource::PersonMatteSource(std::unique_ptr<FrameSource> source, std::uint32_t width,
                                     std::uint32_t height)
    : FrameStage(std::move(source)),
      width_(static_cast<int>(width)),
      height_(static_cast<int>(height)) {}

bool PersonMatteSource::change(SourceFrame& frame) {
    matte_.apply(frame.pixels.data(), width_, height_);
    return true;
}

}  // namespace runner
