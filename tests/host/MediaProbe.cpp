/*
 * Reads clips back through FFmpeg so that tests can check what was written. Both functions open
 * the file through Input, whose null `format` means the file could not be read, and whose
 * destructor closes it on every return. probeStreams copies the tags from the stream headers, then
 * reads all packets to count and time them. centreLuma decodes only until the first picture comes
 * out.
 */
#include "MediaProbe.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/pixdesc.h>
}

#include <algorithm>
#include <limits>

namespace hosttest {

namespace {

struct Input {
    AVFormatContext* format = nullptr;
    explicit Input(const std::string& path) {
        // On failure avformat_open_input leaves `format` null, and avformat_close_input sets it
        // back to null, so callers need to test only that one pointer.
        if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) return;
        if (avformat_find_stream_info(format, nullptr) < 0) avformat_close_input(&format);
    }
    ~Input() { avformat_close_input(&format); }
};

// FFmpeg's name functions return null for a value they do not know, and a std::string must not be
// built from null.
std::string named(const char* name) {
    return name ? name : "unknown";
}

}  // namespace

std::vector<StreamFacts> probeStreams(const std::string& path) {
    Input input(path);
    if (!input.format) return {};
    std::vector<StreamFacts> streams;
    // Starting at the opposite extremes lets the first timed packet of a stream replace both
    // values.
    std::vector<double> first(input.format->nb_streams, std::numeric_limits<double>::max());
    std::vector<double> last(input.format->nb_streams, std::numeric_limits<double>::lowest());
    for (unsigned i = 0; i < input.format->nb_streams; ++i) {
        const AVStream& stream = *input.format->streams[i];
        const AVCodecParameters& codec = *stream.codecpar;
        StreamFacts facts;
        facts.video = codec.codec_type == AVMEDIA_TYPE_VIDEO;
        facts.codec = avcodec_get_name(codec.codec_id);
        facts.averageRate = std::to_string(stream.avg_frame_rate.num) + "/" +
                            std::to_string(stream.avg_frame_rate.den);
        facts.colourSpace = named(av_color_space_name(codec.color_space));
        facts.colourRange = named(av_color_range_name(codec.color_range));
        facts.colourPrimaries = named(av_color_primaries_name(codec.color_primaries));
        facts.transfer = named(av_color_transfer_name(codec.color_trc));
        streams.push_back(facts);
    }
    AVPacket* packet = av_packet_alloc();
    while (av_read_frame(input.format, packet) >= 0) {
        const auto index = static_cast<std::size_t>(packet->stream_index);
        // Timestamps count in units of the stream's time base: at 1/1000, a pts of 500 with a
        // duration of 40 runs from 0.5 to 0.54 seconds. Packets arrive in decoding order, where
        // pts can step back, hence the minimum and maximum instead of the first and last packet
        // read.
        const double unit = av_q2d(input.format->streams[index]->time_base);
        if (packet->pts != AV_NOPTS_VALUE) {
            const double start = static_cast<double>(packet->pts) * unit;
            first[index] = std::min(first[index], start);
            last[index] =
                std::max(last[index], start + static_cast<double>(packet->duration) * unit);
        }
        ++streams[index].packets;
        // Each read hands over a reference to the packet's data, which has to be released before
        // the packet is used again.
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    // The container's own length of a stream where it has one (packets of a stream whose time
    // base is finer than a frame may carry no duration), else the span of its packets.
    for (std::size_t i = 0; i < streams.size(); ++i) {
        const AVStream& stream = *input.format->streams[i];
        // An unset duration is AV_NOPTS_VALUE, a negative number, so this test rejects it along
        // with zero.
        if (stream.duration > 0)
            streams[i].seconds = static_cast<double>(stream.duration) * av_q2d(stream.time_base);
        else if (streams[i].packets > 0)
            streams[i].seconds = last[i] - first[i];
    }
    return streams;
}

int centreLuma(const std::string& path) {
    Input input(path);
    if (!input.format) return -1;
    const int index = av_find_best_stream(input.format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index < 0) return -1;
    const AVCodecParameters& parameters = *input.format->streams[index]->codecpar;
    AVCodecContext* decoder = avcodec_alloc_context3(avcodec_find_decoder(parameters.codec_id));
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    int luma = -1;
    if (avcodec_parameters_to_context(decoder, &parameters) >= 0 &&
        avcodec_open2(decoder, decoder->codec, nullptr) >= 0) {
        // A decoder may take several packets before it gives a picture. Until then receiving
        // fails, `luma` stays -1 and the loop reads on.
        while (luma < 0 && av_read_frame(input.format, packet) >= 0) {
            if (packet->stream_index == index) avcodec_send_packet(decoder, packet);
            av_packet_unref(packet);
            // Rows can be padded, so the row offset uses linesize and not the width. Plane 0 is
            // read as one byte per sample, which fits formats with an 8-bit luma plane.
            if (avcodec_receive_frame(decoder, frame) == 0)
                luma = frame->data[0][(frame->height / 2) * frame->linesize[0] + frame->width / 2];
        }
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&decoder);
    return luma;
}

}  // namespace hosttest
