// Encodes the output pictures into a video file through FFmpeg's libraries: H.264 in MP4,
// PNG in MOV, VP9 with alpha in WebM, or an animated GIF, chosen by the output's name. Formats
// whose pixels have no alpha get the keyed pictures composited over the background.
#pragma once

#include <filesystem>
#include <optional>

#include "runner/render/Background.h"
#include "runner/render/FrameSink.h"

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct AVStream;
struct SwsContext;

namespace runner {

struct VideoSettings {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    double framesPerSecond = 30.0;
    // Seconds per tick of the output's timestamps as {numerator, denominator}, so that the times
    // of the input's frames are kept exactly; unset for one tick per frame at framesPerSecond.
    std::optional<std::pair<int, int>> timeBase;
    // Encoder name to use instead of the container's default; empty for the default.
    std::string codec;
    // Constant rate factor for encoders that take one; unset for the encoder's own default.
    std::optional<int> crf;
    Background background;
};

class VideoWriter : public FrameSink {
public:
    // True when the name ends in an extension this writer encodes.
    static bool handles(const std::filesystem::path& path);

    VideoWriter(std::filesystem::path path, VideoSettings settings);
    ~VideoWriter() override;
    VideoWriter(const VideoWriter&) = delete;
    VideoWriter& operator=(const VideoWriter&) = delete;

    bool open() override;
    bool write(std::vector<std::uint8_t> picture, int number, double seconds) override;
    bool finish() override;
    std::string target() const override { return path_.string(); }

private:
    bool fail(const std::string& why);
    bool openEncoder(const std::string& extension);
    bool drain(bool flushing);
    void release();

    std::filesystem::path path_;
    std::filesystem::path temporary_;
    VideoSettings settings_;
    AVFormatContext* format_ = nullptr;
    AVCodecContext* encoder_ = nullptr;
    AVStream* stream_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
    SwsContext* scaler_ = nullptr;
    bool keepsAlpha_ = false;
    std::int64_t nextPts_ = 0;
    bool finished_ = false;
};

}  // namespace runner
