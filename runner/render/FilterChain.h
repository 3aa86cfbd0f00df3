// A libavfilter graph fed with decoded frames: a chain of filter texts between a buffer source
// of one picture format and a buffer sink. Frames from the sink are allocated by FFmpeg with the
// alignment and padding its scaler writes into.
#pragma once

#include <string>
#include <vector>

extern "C" {
#include <libavutil/pixfmt.h>
#include <libavutil/rational.h>
}

struct AVFilterContext;
struct AVFilterGraph;
struct AVFrame;

namespace runner {

// What the source hands into the chain.
struct FrameFormat {
    int width = 0;
    int height = 0;
    AVPixelFormat pixels = AV_PIX_FMT_NONE;
    AVRational timeBase{1, 1};
    AVRational sampleAspect{1, 1};

    bool operator==(const FrameFormat& other) const {
        return width == other.width && height == other.height && pixels == other.pixels &&
               av_cmp_q(timeBase, other.timeBase) == 0 &&
               av_cmp_q(sampleAspect, other.sampleAspect) == 0;
    }
};

class FilterChain {
public:
    FilterChain() = default;
    ~FilterChain();
    FilterChain(const FilterChain&) = delete;
    FilterChain& operator=(const FilterChain&) = delete;

    // Links the segments in order, each a filter graph text with one open input and one open
    // output; empty ones are left out. False with `error` saying which segment failed and why.
    bool build(const FrameFormat& format, const std::vector<std::string>& segments,
               std::string& error);
    bool built() const { return graph_ != nullptr; }
    const FrameFormat& input() const { return input_; }
    // The size and clock of the frames that leave the chain.
    int outputWidth() const;
    int outputHeight() const;
    AVRational outputTimeBase() const;

    // Hands a frame (taking its references) or, with nullptr, the end of the input. An FFmpeg
    // error code below 0 on failure.
    int push(AVFrame* frame);
    // A filtered frame; AVERROR(EAGAIN) when the chain needs more input, AVERROR_EOF at the end.
    int pull(AVFrame* frame);

private:
    void release();

    AVFilterGraph* graph_ = nullptr;
    AVFilterContext* source_ = nullptr;
    AVFilterContext* sink_ = nullptr;
    FrameFormat input_;
};

}  // namespace runner
