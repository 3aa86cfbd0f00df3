// The person matte (runner/matte/PersonMatte.h) on the renderer's input pictures.
#pragma once

#include <memory>

#include "runner/matte/PersonMatte.h"
#include "runner/render/FrameSource.h"

namespace runner {

class PersonMatteSource : public FrameSource {
public:
    // Mattes the pictures of `source`, which are width x height.
    PersonMatteSource(std::unique_ptr<FrameSource> source, std::uint32_t width,
                      std::uint32_t height);

    std::optional<SourceFrame> next() override;
    double framesPerSecond() const override { return source_->framesPerSecond(); }
    int frameCount() const override { return source_->frameCount(); }

private:
    std::unique_ptr<FrameSource> source_;
    int width_;
    int height_;
    PersonMatte matte_;
};

}  // namespace runner
