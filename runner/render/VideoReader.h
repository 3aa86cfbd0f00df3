// Reads any video, picture or numbered picture sequence FFmpeg's libraries open, frame by frame,
// as host pictures at the output size. Every picture goes through a libavfilter chain: turned
// upright as the input's display matrix says, the user's own graph, the fit to the output size and
// the conversion to RGBA. Alpha is kept where the codec carries it; VP9 with
// alpha is decoded by libvpx, since FFmpeg's own VP9 decoder drops the alpha plane. A single
// picture is handed out again for every later frame.
#pragma once

#include <memory>

#include "runner/render/FilterChain.h"
#include "runner/render/FrameSource.h"
#include "runner/render/PictureFit.h"

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;

namespace runner {

struct ReadSettings {
    // Turns the pictures as the input's display matrix says, as players do.
    bool autorotate = true;
    // A libavfilter graph applied to the upright pictures; empty for none.
    std::string filterGraph;
    Fit fit = Fit::Pad;
};

class VideoReader : public FrameSource {
public:
    VideoReader();
    ~VideoReader() override;
    VideoReader(const VideoReader&) = delete;
    VideoReader& operator=(const VideoReader&) = delete;

    // Opens the input and its decoder. False with error() on failure.
    bool open(const std::string& path, const ReadSettings& settings = {});
    // The input's picture size, upright and after the user's graph.
    std::uint32_t width() const { return width_; }
    std::uint32_t height() const { return height_; }
    // Pictures handed out by next() are fitted to this size; the input's size until set.
    void setOutputSize(std::uint32_t width, std::uint32_t height);

    std::optional<SourceFrame> next() override;
    // A single picture rather than a video or a numbered sequence.
    bool isStill() const;
    double framesPerSecond() const override { return framesPerSecond_; }
    int frameCount() const override { return frameCount_; }
    // Seconds per tick of the frames' times as {numerator, denominator}; unset when they carry
    // none.
    std::optional<std::pair<int, int>> timeBase() const;

private:
    bool failWith(const std::string& why);
    bool receiveFrame();
    bool filterFrame();
    FrameFormat formatOf(const AVFrame& frame) const;
    // The chain up to the user's graph; with `fit`, the fit after it.
    std::vector<std::string> segments(bool fit) const;
    bool buildChain(const FrameFormat& format);
    SourceFrame convert(const AVFrame& frame) const;
    void noteEarlyEnd();

    std::string path_;
    ReadSettings settings_;
    AVFormatContext* format_ = nullptr;
    AVCodecContext* decoder_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVFrame* filtered_ = nullptr;
    AVPacket* packet_ = nullptr;
    FilterChain chain_;
    int stream_ = -1;
    // Filters that turn the pictures upright; empty when they are or autorotate is off.
    std::string upright_;
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    std::uint32_t outputWidth_ = 0;
    std::uint32_t outputHeight_ = 0;
    double framesPerSecond_ = 0.0;
    // Whether the frames' timestamps are the times they are shown at.
    bool timed_ = false;
    AVRational timeBase_{1, 1};
    int frameCount_ = 0;
    int decoded_ = 0;
    int handedOut_ = 0;
    int damagedPackets_ = 0;
    // When the last decoded frame stops showing, in seconds.
    double decodedUntil_ = 0.0;
    bool draining_ = false;
    bool inputEnded_ = false;
    std::optional<SourceFrame> lastPicture_;
};

}  // namespace runner
