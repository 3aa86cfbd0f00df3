// Keeps each picture as it is before a matte changes it, as the frame's scene, so that the effect's
// output can be laid over the clip's own scene.
#pragma once

#include <memory>

#include "runner/render/FrameSource.h"

namespace runner {

class ScenePicture : public FrameSource {
public:
    explicit ScenePicture(std::unique_ptr<FrameSource> source) : source_(std::move(source)) {}

    std::optional<SourceFrame> next() override;
    double framesPerSecond() const override { return source_->framesPerSecond(); }
    int frameCount() const override { return source_->frameCount(); }

private:
    std::unique_ptr<FrameSource> source_;
};

}  // namespace runner
