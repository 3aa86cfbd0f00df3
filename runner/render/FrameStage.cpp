/*
 * Passes each frame of the wrapped source through change(), and takes over that source's messages
 * when none comes.
 */
#include "runner/render/FrameStage.h"

namespace runner {

std::optional<SourceFrame> FrameStage::next() {
    auto frame = source_->next();
    if (!frame) {
        error_ = source_->error();
        warning_ = source_->warning();
        return frame;
    }
    if (!change(*frame)) return std::nullopt;
    return frame;
}

}  // namespace runner
