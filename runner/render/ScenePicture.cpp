#include "runner/render/ScenePicture.h"

namespace runner {

std::optional<SourceFrame> ScenePicture::next() {
    auto frame = source_->next();
    if (!frame) {
        error_ = source_->error();
        warning_ = source_->warning();
        return frame;
    }
    frame->scene = frame->pixels;
    return frame;
}

}  // namespace runner
