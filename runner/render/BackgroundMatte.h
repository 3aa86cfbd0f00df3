// A matte for a fixed camera: the subject is what differs from a background learned over the
// frames so far (OpenCV's Gaussian-mixture background subtractor). The raw difference is cleaned
// of specks and holes, steadied over time so its edges do not flicker from frame to frame, and
// feathered, then multiplied into each picture's alpha.
#pragma once

#include <memory>

#include "runner/render/FrameStage.h"

namespace runner {

class BackgroundMatte : public FrameStage {
public:
    // Mattes the pictures of `source`, which are width x height.
    BackgroundMatte(std::unique_ptr<FrameSource> source, std::uint32_t width, std::uint32_t height);
    ~BackgroundMatte() override;
    BackgroundMatte(const BackgroundMatte&) = delete;
    BackgroundMatte& operator=(const BackgroundMatte&) = delete;

protected:
    bool change(SourceFrame& frame) override;

private:
    struct Model;

    std::uint32_t width_;
    std::uint32_t height_;
    std::unique_ptr<Model> model_;
};

}  // namespace runner
