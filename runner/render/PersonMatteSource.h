// The person matte (runner/matte/PersonMatte.h) on the renderer's input pictures.
#pragma once

#include <memory>

#include "runner/matte/PersonMatte.h"
#include "runner/render/FrameStage.h"

namespace runner {

class PersonMatteSource : public FrameStage {
public:
    // Mattes the pictures of `source`, which are width x height.
    PersonMatteSource(std::unique_ptr<FrameSource> source, std::uint32_t width,
                      std::uint32_t height);

protected:
    bool change(SourceFrame& frame) override;

private:
    int width_;
    int height_;
    PersonMatte matte_;
};

}  // namespace runner
