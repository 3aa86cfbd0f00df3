#include "runner/render/PersonMatteSource.h"

namespace runner {

PersonMatteSource::PersonMatteSource(std::unique_ptr<FrameSource> source, std::uint32_t width,
                                     std::uint32_t height)
    : source_(std::move(source)),
      width_(static_cast<int>(width)),
      height_(static_cast<int>(height)) {}

std::optional<SourceFrame> PersonMatteSource::next() {
    auto frame = source_->next();
    if (!frame) {
        error_ = source_->error();
        warning_ = source_->warning();
        return frame;
    }
    matte_.apply(frame->pixels.data(), width_, height_);
    return frame;
}

}  // namespace runner
