// Writes the output pictures as numbered PNG files, from a printf-style pattern such as
// out/%04d.png or into a folder as frame_0001.png, frame_0002.png and so on. The files are
// written into a hidden temporary folder inside the output folder and moved out of it by
// finish(); an output folder made for a render that fails is removed again.
#pragma once

#include <filesystem>

#include "runner/render/FrameSink.h"
#include "runner/render/PngWriter.h"
#include "runner/render/TemporaryOutput.h"

namespace runner {

class PngSequenceWriter : public FrameSink {
public:
    // True when the name holds a frame number pattern or ends in .png.
    static bool isPattern(const std::filesystem::path& path);

    // `output` is a pattern or a folder.
    explicit PngSequenceWriter(const std::filesystem::path& output);
    ~PngSequenceWriter() override;
    PngSequenceWriter(const PngSequenceWriter&) = delete;
    PngSequenceWriter& operator=(const PngSequenceWriter&) = delete;

    bool open() override;
    bool write(std::vector<std::uint8_t> picture, int number, double seconds) override;
    bool finish() override;
    std::string target() const override { return (folder_ / pattern_).string(); }

    void setSize(std::uint32_t width, std::uint32_t height);
    // The files already in the output folder whose names the frame pattern makes, sorted.
    std::vector<std::filesystem::path> existingFrames() const;

private:
    std::filesystem::path folder_;
    std::string pattern_;
    TemporaryOutput temporary_;
    // The outermost folder open() had to make, empty when the output folder existed.
    std::filesystem::path createdFolder_;
    bool finished_ = false;
    std::vector<std::string> written_;
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    PngWriter writer_;
};

}  // namespace runner
