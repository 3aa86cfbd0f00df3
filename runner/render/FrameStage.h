// A step that changes the pictures of another source one by one (a matte, a copy kept aside),
// and passes on that source's rate, length, error and warning.
#pragma once

#include <memory>

#include "runner/render/FrameSource.h"

namespace runner {

class FrameStage : public FrameSource {
public:
    explicit FrameStage(std::unique_ptr<FrameSource> source) : source_(std::move(source)) {}

    std::optional<SourceFrame> next() final;
    double framesPerSecond() const final { return source_->framesPerSecond(); }
    int frameCount() const final { return source_->frameCount(); }

protected:
    // Changes one picture of the source. False, with error_ set, when it cannot.
    virtual bool change(SourceFrame& frame) = 0;

private:
    std::unique_ptr<FrameSource> source_;
};

}  // namespace runner
