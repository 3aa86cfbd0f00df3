// A folder of PNG pictures, one frame each, in file name order.
#pragma once

#include <filesystem>

#include "runner/render/FrameSource.h"
#include "runner/render/VideoReader.h"

namespace runner {

class ImageFolderSource : public FrameSource {
public:
    // Lists the folder's PNG files, each to be read with `settings`. False with error() when it
    // holds none.
    bool open(const std::filesystem::path& folder, const ReadSettings& settings);
    // The size of the first picture; 0x0 when it cannot be read (error() then says why).
    bool readSize(std::uint32_t& width, std::uint32_t& height);
    void setOutputSize(std::uint32_t width, std::uint32_t height);

    std::optional<SourceFrame> next() override;
    double framesPerSecond() const override { return 0.0; }
    int frameCount() const override { return static_cast<int>(files_.size()); }

private:
    std::vector<std::filesystem::path> files_;
    std::size_t nextFile_ = 0;
    ReadSettings settings_;
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
};

}  // namespace runner
