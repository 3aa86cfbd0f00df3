/*
 * Turns an input's sound into timed packets by one of two routes chosen in open: packets passed on
 * with shifted timestamps, or sound decoded, resampled, queued and encoded. A non-null encoder_
 * marks the second route, and writeUntil and finish branch on it. The caller opens the track, asks
 * for sound up to growing points of the span, then finishes once. Whatever was read beyond the
 * point asked for waits for the next call, as one packet in packet_ or as samples in samples_.
 */
#include "runner/render/AudioTrack.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cmath>

#include "runner/render/FfmpegLog.h"

namespace runner {

namespace {

// Where the input's video starts, in seconds; the span is counted from there.
double videoStart(const AVFormatContext& format) {
    const int video = av_find_best_stream(const_cast<AVFormatContext*>(&format), AVMEDIA_TYPE_VIDEO,
                                          -1, -1, nullptr, 0);
    if (video < 0) return 0.0;
    const AVStream& stream = *format.streams[video];
    // A start_time of 3000 in a time base of 1/90000 gives 0.033 seconds; an unknown start counts
    // as 0, like an input without video.
    return stream.start_time == AV_NOPTS_VALUE
               ? 0.0
               : static_cast<double>(stream.start_time) * av_q2d(stream.time_base);
}

// Goes through whole microseconds: 1.5 seconds becomes 1,500,000 and, in a time base of 1/48000,
// 72,000.
std::int64_t inTimeBase(double seconds, AVRational timeBase) {
    return av_rescale_q(std::llround(seconds * AV_TIME_BASE), AV_TIME_BASE_Q, timeBase);
}

// The input's channels when the encoder takes them, else stereo.
void chooseChannels(const AVCodec& codec, const AVCodecParameters& input, AVChannelLayout& chosen) {
    // An unspecified layout carries only a channel count, so the usual layout for that count is
    // taken, with at least one channel.
    if (input.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&chosen, std::max(1, input.ch_layout.nb_channels));
    else
        av_channel_layout_copy(&chosen, &input.ch_layout);
    // No list means the encoder states no restriction. A list ends with an entry of zero channels.
    if (!codec.ch_layouts) return;
    for (const AVChannelLayout* layout = codec.ch_layouts; layout->nb_channels; ++layout)
        if (av_channel_layout_compare(layout, &chosen) == 0) return;
    av_channel_layout_uninit(&chosen);
    chosen = AV_CHANNEL_LAYOUT_STEREO;
}

// Keeps the input's rate if the encoder lists it, else takes 48000 if listed, else the first
// entry. With a list of 48000, 24000 and 16000, an input of 44100 gets 48000 and the resampler
// converts. The list ends with 0.
int chooseRate(const AVCodec& codec, int input) {
    if (!codec.supported_samplerates) return input;
    int fallback = codec.supported_samplerates[0];
    for (const int* rate = codec.supported_samplerates; *rate; ++rate) {
        if (*rate == input) return input;
        if (*rate == 48000) fallback = *rate;
    }
    return fallback;
}

}  // namespace

// Which members are set depends on the route and on how far open got; these FFmpeg calls accept
// the null ones. A packet still pending is released with packet_.
AudioTrack::~AudioTrack() {
    av_audio_fifo_free(samples_);
    av_frame_free(&converted_);
    av_frame_free(&decoded_);
    swr_free(&resampler_);
    avcodec_free_context(&encoder_);
    avcodec_free_context(&decoder_);
    avcodec_parameters_free(&parameters_);
    av_packet_free(&packet_);
    avformat_close_input(&format_);
}

// The message names path_, so open sets that before anything can fail.
bool AudioTrack::fail(const std::string& why) {
    error_ = "cannot carry the sound of \"" + path_ + "\": " + why;
    return false;
}

bool AudioTrack::open(const std::string& input, const std::filesystem::path& output,
                      double startSeconds) {
    routeFfmpegLog();
    path_ = input;
    const AVOutputFormat* container =
        av_guess_format(nullptr, output.filename().string().c_str(), nullptr);
    if (!container || container->audio_codec == AV_CODEC_ID_NONE) return false;
    if (const int code = avformat_open_input(&format_, input.c_str(), nullptr, nullptr); code < 0)
        return fail(ffmpegError(code));
    if (const int code = avformat_find_stream_info(format_, nullptr); code < 0)
        return fail(ffmpegError(code));
    stream_ = av_find_best_stream(format_, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (stream_ < 0) return false;
    const AVStream& stream = *format_->streams[stream_];
    // With video starting at 0.5 seconds, startSeconds of 10 and a time base of 1/48000, start_ is
    // 504,000.
    start_ = inTimeBase(videoStart(*format_) + startSeconds, stream.time_base);
    packet_ = av_packet_alloc();
    if (!packet_) return fail("out of memory");
    // Only a definite yes, 1, leads to copying; no and "not known" both lead to transcoding.
    // encoder_ stays null on the copy route, which is what later calls test.
    if (avformat_query_codec(container, stream.codecpar->codec_id, FF_COMPLIANCE_NORMAL) == 1) {
        parameters_ = avcodec_parameters_alloc();
        if (!parameters_ || avcodec_parameters_copy(parameters_, stream.codecpar) < 0)
            return fail("out of memory");
        // Copied packets keep the input stream's ticks, so that time base is the one announced.
        timeBase_[0] = stream.time_base.num;
        timeBase_[1] = stream.time_base.den;
        return true;
    }
    const AVCodec* decoder = avcodec_find_decoder(stream.codecpar->codec_id);
    if (!decoder) return fail("no decoder for its codec");
    decoder_ = avcodec_alloc_context3(decoder);
    if (!decoder_) return fail("out of memory");
    if (const int code = avcodec_parameters_to_context(decoder_, stream.codecpar); code < 0)
        return fail(ffmpegError(code));
    // Lets the decoder interpret the packets' timestamps, from which the first sound is placed in
    // the span.
    decoder_->pkt_timebase = stream.time_base;
    if (const int code = avcodec_open2(decoder_, decoder, nullptr); code < 0)
        return fail(ffmpegError(code));
    return openEncoder(*stream.codecpar, *container);
}

bool AudioTrack::openEncoder(const AVCodecParameters& input, const AVOutputFormat& container) {
    const AVCodec* codec = avcodec_find_encoder(container.audio_codec);
    if (!codec) return fail("this FFmpeg has no encoder for " + std::string(container.name));
    encoder_ = avcodec_alloc_context3(codec);
    if (!encoder_) return fail("out of memory");
    encoder_->sample_fmt =
        codec->sample_fmts ? codec->sample_fmts[0] : static_cast<AVSampleFormat>(input.format);
    encoder_->sample_rate = chooseRate(*codec, input.sample_rate);
    chooseChannels(*codec, input, encoder_->ch_layout);
    // One tick is one sample, so firstWaiting_ and the frames' pts are plain sample counts.
    encoder_->time_base = {1, encoder_->sample_rate};
    // Such containers keep the codec's header apart from the packets; the flag only works if set
    // before the encoder is opened.
    if (container.flags & AVFMT_GLOBALHEADER) encoder_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (const int code = avcodec_open2(encoder_, codec, nullptr); code < 0)
        return fail("cannot open the " + std::string(codec->name) +
                    " encoder: " + ffmpegError(code));
    parameters_ = avcodec_parameters_alloc();
    decoded_ = av_frame_alloc();
    converted_ = av_frame_alloc();
    // 4096 samples is just the initial room; av_audio_fifo_write enlarges the queue when needed.
    samples_ = av_audio_fifo_alloc(encoder_->sample_fmt, encoder_->ch_layout.nb_channels, 4096);
    if (!parameters_ || !decoded_ || !converted_ || !samples_) return fail("out of memory");
    // Taken after opening, because opening the encoder fills in details such as its header data.
    if (const int code = avcodec_parameters_from_context(parameters_, encoder_); code < 0)
        return fail(ffmpegError(code));
    timeBase_[0] = encoder_->time_base.num;
    timeBase_[1] = encoder_->time_base.den;
    return true;
}

// Skips other streams' packets and those without a pts, which could not be placed in the span.
// packet_ must be empty on entry, so callers come here only when nothing is pending.
bool AudioTrack::readPacket() {
    for (;;) {
        // A damaged input's sound ends where reading fails; the pictures report the damage.
        if (av_read_frame(format_, packet_) < 0) return false;
        if (packet_->stream_index == stream_ && packet_->pts != AV_NOPTS_VALUE) {
            pending_ = true;
            return true;
        }
        av_packet_unref(packet_);
    }
}

// The encoder route counts from the start of the span, whereas copying compares with the input's
// own timestamps and so adds start_.
bool AudioTrack::writeUntil(double seconds, const PacketWriter& write) {
    return encoder_ ? encodeUntil(seconds, false, write)
                    : copyUntil(start_ + inTimeBase(seconds, format_->streams[stream_]->time_base),
                                write);
}

// Copying holds nothing back inside a codec, so it needs no flush; the encoder does.
bool AudioTrack::finish(double seconds, const PacketWriter& write) {
    return encoder_ ? encodeUntil(seconds, true, write) : writeUntil(seconds, write);
}

bool AudioTrack::copyUntil(std::int64_t end, const PacketWriter& write) {
    for (;;) {
        if (!pending_ && !readPacket()) return true;
        // The packet stays in packet_ with pending_ set, and the next call begins with it instead
        // of reading.
        if (packet_->pts >= end) return true;
        pending_ = false;
        // Packets that end before the span are left out; the first may start a little before.
        if (packet_->pts + packet_->duration > start_) {
            // With start_ at 48,000, a packet at 46,976 lasting 1,024 ends exactly there and is
            // left out; one at 47,500 ends at 48,524 and goes out with pts -500.
            packet_->pts -= start_;
            if (packet_->dts != AV_NOPTS_VALUE) packet_->dts -= start_;
            if (!write(*packet_)) {
                av_packet_unref(packet_);
                return false;
            }
        }
        av_packet_unref(packet_);
    }
}

// Takes one step: feeds the decoder a packet, notes the end, or queues one decoded frame. True
// therefore does not mean that sound was added; encodeUntil repeats the call until it has enough.
bool AudioTrack::decodeMore() {
    const int received = avcodec_receive_frame(decoder_, decoded_);
    if (received == AVERROR(EAGAIN)) {
        if (!readPacket()) {
            // A null packet starts draining: the following calls receive the frames still held in
            // the decoder, then its end, which sets inputEnded_.
            avcodec_send_packet(decoder_, nullptr);
            return true;
        }
        pending_ = false;
        // A packet the decoder refuses is damaged; the sound goes on without it.
        avcodec_send_packet(decoder_, packet_);
        av_packet_unref(packet_);
        return true;
    }
    // The end of the sound, or damage the decoder cannot get past.
    if (received < 0) {
        inputEnded_ = true;
        return true;
    }
    // Only the first frame's timestamp is used; from there the position follows from counting
    // samples. Sound that begins 0.5 seconds into the span gets 24,000 at 48 kHz and so keeps its
    // delay.
    if (!positioned_) {
        const std::int64_t pts = decoded_->best_effort_timestamp != AV_NOPTS_VALUE
                                     ? decoded_->best_effort_timestamp
                                     : start_;
        firstWaiting_ =
            av_rescale_q(pts - start_, format_->streams[stream_]->time_base, encoder_->time_base);
        positioned_ = true;
    }
    // Made from the first decoded frame, since the actual sample format, layout and rate are known
    // only then.
    if (!resampler_ && (swr_alloc_set_opts2(&resampler_, &encoder_->ch_layout, encoder_->sample_fmt,
                                            encoder_->sample_rate, &decoded_->ch_layout,
                                            static_cast<AVSampleFormat>(decoded_->format),
                                            decoded_->sample_rate, 0, nullptr) < 0 ||
                        swr_init(resampler_) < 0))
        return fail("no conversion to the encoder's samples");
    // The unref drops the last buffer and resets the fields, so they are set again;
    // swr_convert_frame then allocates a buffer of the size it needs.
    av_frame_unref(converted_);
    converted_->format = encoder_->sample_fmt;
    converted_->sample_rate = encoder_->sample_rate;
    av_channel_layout_copy(&converted_->ch_layout, &encoder_->ch_layout);
    const int code = swr_convert_frame(resampler_, converted_, decoded_);
    av_frame_unref(decoded_);
    if (code < 0) return fail(ffmpegError(code));
    if (av_audio_fifo_write(samples_, reinterpret_cast<void**>(converted_->data),
                            converted_->nb_samples) < 0)
        return fail("out of memory");
    // Sound from before the span is dropped as it comes.
    if (firstWaiting_ < 0) {
        // With firstWaiting_ at -1,000 and 1,024 samples queued, 1,000 are dropped, 24 stay and
        // the position becomes 0. The queue size bounds the count, so it fits an int.
        const int drop =
            static_cast<int>(std::min<std::int64_t>(av_audio_fifo_size(samples_), -firstWaiting_));
        av_audio_fifo_drain(samples_, drop);
        firstWaiting_ += drop;
    }
    return true;
}

bool AudioTrack::encodeUntil(double seconds, bool last, const PacketWriter& write) {
    const std::int64_t end = inTimeBase(seconds, encoder_->time_base);
    // The queue reaches up to firstWaiting_ plus its size; decoding goes on until that covers the
    // end or the input runs out.
    while (!inputEnded_ && firstWaiting_ + av_audio_fifo_size(samples_) < end)
        if (!decodeMore()) return false;
    const bool anySize = encoder_->codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE;
    // An encoder with a fixed frame size must get exactly that many samples; for the others 1024
    // is merely a convenient portion.
    const int frameSize = encoder_->frame_size > 0 && !anySize ? encoder_->frame_size : 1024;
    for (;;) {
        // Negative when the queued sound starts after the end asked for; the loop then stops
        // without sending.
        const std::int64_t left =
            std::min<std::int64_t>(av_audio_fifo_size(samples_), end - firstWaiting_);
        const bool shortLast =
            last && left > 0 &&
            (anySize || encoder_->codec->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME);
        // With frames of 1,024 and 2,500 samples due, two frames go out and 452 remain. They wait
        // in the queue for the next call, or on the last one form a short frame if the encoder
        // takes it.
        if (left < frameSize && !shortLast) break;
        AVFrame* frame = av_frame_alloc();
        if (!frame) return fail("out of memory");
        frame->nb_samples = static_cast<int>(std::min<std::int64_t>(left, frameSize));
        frame->format = encoder_->sample_fmt;
        frame->sample_rate = encoder_->sample_rate;
        av_channel_layout_copy(&frame->ch_layout, &encoder_->ch_layout);
        frame->pts = firstWaiting_;
        if (av_frame_get_buffer(frame, 0) < 0 ||
            av_audio_fifo_read(samples_, reinterpret_cast<void**>(frame->data),
                               frame->nb_samples) != frame->nb_samples) {
            av_frame_free(&frame);
            return fail("out of memory");
        }
        firstWaiting_ += frame->nb_samples;
        const bool sent = sendFrame(frame, write);
        av_frame_free(&frame);
        if (!sent) return false;
    }
    // A null frame makes the encoder release the packets it still holds. It accepts no frames
    // afterwards, so finish has to be the last call.
    return !last || sendFrame(nullptr, write);
}

// Sends one frame, then collects packets until the encoder wants more input, which leaves it ready
// for the next frame. One frame may yield no packet or several. The frame still belongs to the
// caller.
bool AudioTrack::sendFrame(AVFrame* frame, const PacketWriter& write) {
    if (const int code = avcodec_send_frame(encoder_, frame); code < 0)
        return fail(ffmpegError(code));
    AVPacket* packet = av_packet_alloc();
    if (!packet) return fail("out of memory");
    bool written = true;
    for (;;) {
        const int received = avcodec_receive_packet(encoder_, packet);
        // EAGAIN ends an ordinary round, EOF the one after the null frame; neither is an error.
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) break;
        if (received < 0) {
            written = fail(ffmpegError(received));
            break;
        }
        written = write(*packet);
        // Released whether or not the writer succeeded, so the packet is empty for the next
        // receive.
        av_packet_unref(packet);
        if (!written) break;
    }
    av_packet_free(&packet);
    return written;
}

}  // namespace runner
