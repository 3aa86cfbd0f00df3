// Reads any video, picture or numbered picture sequence FFmpeg's libraries open, frame by frame,
// as host pictures at the output size. Alpha is kept where the codec carries it; VP9 with alpha
// is decoded by libvpx, since FFmpeg's own VP9 decoder drops the alpha plane. A single picture
// is handed out again for every later frame.
#pragma once

#include <memory>

#include "runner/render/FrameSource.h"

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace runner {

class VideoReader : public FrameSource {
public:
    VideoReader();
    ~VideoReader() override;
    VideoReader(const VideoReader&) = delete;
    VideoReader& operator=(const VideoReader&) = delete;

    // Opens the input and its decoder. False with error() on failure.
    bool open(const std::string& path);
    // The input's own picture size.
    std::uint32_t width() const;
    std::uint32_t height() const;
    // Pictures handed out by next() are scaled to this size; the input's size until set.
    void setOutputSize(std::uint32_t width, std::uint32_t height);

    std::optional<std::vector<std::uint8_t>> next() override;
    // A single picture rather than a video or a numbered sequence.
    bool isStill() const;
    double framesPerSecond() const override { return framesPerSecond_; }
    int frameCount() const override { return frameCount_; }

private:
    bool receiveFrame();
    std::vector<std::uint8_t> convert();

    std::string path_;
    AVFormatContext* format_ = nullptr;
    AVCodecContext* decoder_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
    SwsContext* scaler_ = nullptr;
    int stream_ = -1;
    std::uint32_t outputWidth_ = 0;
    std::uint32_t outputHeight_ = 0;
    double framesPerSecond_ = 0.0;
    int frameCount_ = 0;
    int decoded_ = 0;
    bool draining_ = false;
    std::optional<std::vector<std::uint8_t>> lastPicture_;
};

}  // namespace runner
