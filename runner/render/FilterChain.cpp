/*
 * Builds a libavfilter graph from a buffer source, the caller's filter texts and a buffer sink,
 * then passes frames through it. The three pointers live and die together: a failed build releases
 * them all, so a graph that exists after build() is a configured one. Pushing, pulling and the
 * output queries need such a graph.
 */
#include "runner/render/FilterChain.h"

extern "C" {
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/frame.h>
}

#include "runner/render/FfmpegLog.h"

namespace runner {

namespace {

std::string rational(AVRational value) {
    return std::to_string(value.num) + "/" + std::to_string(value.den);
}

}  // namespace

FilterChain::~FilterChain() {
    release();
}

void FilterChain::release() {
    // Freeing the graph frees its filters too and clears graph_, so the two filter pointers must
    // be dropped with it.
    avfilter_graph_free(&graph_);
    source_ = nullptr;
    sink_ = nullptr;
}

bool FilterChain::build(const FrameFormat& format, const std::vector<std::string>& segments,
                        std::string& error) {
    release();
    // Kept even when the build fails; built() tells whether a chain for this format exists.
    input_ = format;
    graph_ = avfilter_graph_alloc();
    if (!graph_) {
        error = "out of memory";
        return false;
    }
    // FFmpeg writes an unknown aspect as 0/1; square pixels stand in for it.
    const AVRational aspect = format.sampleAspect.num > 0 ? format.sampleAspect : AVRational{1, 1};
    const std::string arguments =
        "video_size=" + std::to_string(format.width) + "x" + std::to_string(format.height) +
        ":pix_fmt=" + std::to_string(format.pixels) + ":time_base=" + rational(format.timeBase) +
        ":pixel_aspect=" + rational(aspect);
    int code = avfilter_graph_create_filter(&source_, avfilter_get_by_name("buffer"), "in",
                                            arguments.c_str(), nullptr, graph_);
    if (code >= 0)
        code = avfilter_graph_create_filter(&sink_, avfilter_get_by_name("buffersink"), "out",
                                            nullptr, nullptr, graph_);
    if (code < 0) {
        error = ffmpegError(code);
        release();
        return false;
    }
    AVFilterContext* last = source_;
    unsigned lastPad = 0;
    for (const std::string& segment : segments) {
        if (segment.empty()) continue;
        AVFilterInOut* inputs = nullptr;
        AVFilterInOut* outputs = nullptr;
        code = avfilter_graph_parse2(graph_, segment.c_str(), &inputs, &outputs);
        // The parser returns the pads it left unlinked as two lists. Each must hold exactly one
        // entry, or the segment cannot be joined into a single line.
        const bool oneInOneOut = code >= 0 && inputs && !inputs->next && outputs && !outputs->next;
        if (oneInOneOut) {
            code = avfilter_link(last, lastPad, inputs->filter_ctx,
                                 static_cast<unsigned>(inputs->pad_idx));
            // The next segment, or the sink, joins on here: two segments A and B give in, A, B,
            // out. With no segments the source is linked straight to the sink.
            last = outputs->filter_ctx;
            lastPad = static_cast<unsigned>(outputs->pad_idx);
        }
        // Only the lists are freed, before any return; the filters belong to the graph.
        avfilter_inout_free(&inputs);
        avfilter_inout_free(&outputs);
        if (code < 0 || !oneInOneOut) {
            error = "\"" + segment + "\": " +
                    (code < 0 ? ffmpegError(code) : "it needs one open input and one open output");
            release();
            return false;
        }
    }
    code = avfilter_link(last, lastPad, sink_, 0);
    // Sizes, formats and time bases are settled between the filters here, so the output queries
    // have no answer earlier.
    if (code >= 0) code = avfilter_graph_config(graph_, nullptr);
    if (code < 0) {
        error = ffmpegError(code);
        release();
        return false;
    }
    return true;
}

int FilterChain::outputWidth() const {
    return av_buffersink_get_w(sink_);
}

int FilterChain::outputHeight() const {
    return av_buffersink_get_h(sink_);
}

AVRational FilterChain::outputTimeBase() const {
    return av_buffersink_get_time_base(sink_);
}

int FilterChain::push(AVFrame* frame) {
    return av_buffersrc_add_frame_flags(source_, frame, 0);
}

int FilterChain::pull(AVFrame* frame) {
    return av_buffersink_get_frame(sink_, frame);
}

}  // namespace runner
