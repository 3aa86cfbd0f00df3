// The built-in demo scene as an input without end.
#pragma once

#include "runner/render/FrameSource.h"

namespace runner {

class DemoSceneSource : public FrameSource {
public:
    DemoSceneSource(std::uint32_t width, std::uint32_t height) : width_(width), height_(height) {}
    std::optional<SourceFrame> next() override;
    double framesPerSecond() const override { return 0.0; }
    int frameCount() const override { return 0; }

private:
    std::uint32_t width_;
    std::uint32_t height_;
    int frame_ = 0;
};

}  // namespace runner
