#include "runner/render/VideoReader.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libswscale/swscale.h>
}

#include "runner/render/FfmpegLog.h"
#include "runner/render/PictureRows.h"

namespace runner {

namespace {

std::string describe(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// VP9 in WebM marks its alpha plane with this stream tag; only libvpx decodes that plane.
const AVCodec* decoderFor(const AVStream& stream) {
    if (stream.codecpar->codec_id == AV_CODEC_ID_VP9) {
        const AVDictionaryEntry* alpha = av_dict_get(stream.metadata, "alpha_mode", nullptr, 0);
        if (alpha && std::string(alpha->value) == "1") {
            if (const AVCodec* libvpx = avcodec_find_decoder_by_name("libvpx-vp9")) return libvpx;
        }
    }
    return avcodec_find_decoder(stream.codecpar->codec_id);
}

}  // namespace

VideoReader::VideoReader() = default;

VideoReader::~VideoReader() {
    sws_freeContext(scaler_);
    av_packet_free(&packet_);
    av_frame_free(&frame_);
    avcodec_free_context(&decoder_);
    avformat_close_input(&format_);
}

bool VideoReader::open(const std::string& path) {
    quietFfmpegLog();
    path_ = path;
    const auto failWith = [&](const std::string& why) {
        error_ = "cannot read \"" + path + "\": " + why +
                 "; give a video, a picture, a numbered picture pattern such as frames/%04d.png, "
                 "or a folder of PNG files";
        return false;
    };
    if (const int code = avformat_open_input(&format_, path.c_str(), nullptr, nullptr); code < 0)
        return failWith(describe(code));
    if (const int code = avformat_find_stream_info(format_, nullptr); code < 0)
        return failWith(describe(code));
    stream_ = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (stream_ < 0) return failWith("it holds no video");
    const AVStream& stream = *format_->streams[stream_];
    const AVCodec* codec = decoderFor(stream);
    if (!codec) return failWith("no decoder for its video codec");
    decoder_ = avcodec_alloc_context3(codec);
    frame_ = av_frame_alloc();
    packet_ = av_packet_alloc();
    if (!decoder_ || !frame_ || !packet_) return failWith("out of memory");
    if (const int code = avcodec_parameters_to_context(decoder_, stream.codecpar); code < 0)
        return failWith(describe(code));
    if (const int code = avcodec_open2(decoder_, codec, nullptr); code < 0)
        return failWith(describe(code));
    if (decoder_->width <= 0 || decoder_->height <= 0) return failWith("its picture has no size");
    outputWidth_ = width();
    outputHeight_ = height();
    const AVRational rate =
        stream.avg_frame_rate.num > 0 ? stream.avg_frame_rate : stream.r_frame_rate;
    // Picture files carry no rate of their own; the demuxer's made-up one is not passed on.
    const std::string demuxer = format_->iformat->name;
    const bool pictures = demuxer == "image2" || demuxer.ends_with("_pipe");
    framesPerSecond_ = !pictures && rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0.0;
    frameCount_ = static_cast<int>(stream.nb_frames);
    return true;
}

std::uint32_t VideoReader::width() const {
    return static_cast<std::uint32_t>(decoder_->width);
}

std::uint32_t VideoReader::height() const {
    return static_cast<std::uint32_t>(decoder_->height);
}

bool VideoReader::isStill() const {
    return path_.find('%') == std::string::npos && framesPerSecond_ == 0.0;
}

void VideoReader::setOutputSize(std::uint32_t width, std::uint32_t height) {
    outputWidth_ = width;
    outputHeight_ = height;
}

bool VideoReader::receiveFrame() {
    for (;;) {
        const int received = avcodec_receive_frame(decoder_, frame_);
        if (received == 0) return true;
        if (received == AVERROR_EOF) return false;
        if (received != AVERROR(EAGAIN)) {
            error_ = "cannot decode \"" + path_ + "\": " + describe(received);
            return false;
        }
        if (draining_) return false;
        const int read = av_read_frame(format_, packet_);
        if (read < 0) {
            draining_ = true;
            avcodec_send_packet(decoder_, nullptr);
            continue;
        }
        if (packet_->stream_index == stream_) {
            const int sent = avcodec_send_packet(decoder_, packet_);
            if (sent < 0 && sent != AVERROR(EAGAIN)) {
                av_packet_unref(packet_);
                error_ = "cannot decode \"" + path_ + "\": " + describe(sent);
                return false;
            }
        }
        av_packet_unref(packet_);
    }
}

std::vector<std::uint8_t> VideoReader::convert() {
    const int outWidth = static_cast<int>(outputWidth_);
    const int outHeight = static_cast<int>(outputHeight_);
    scaler_ = sws_getCachedContext(scaler_, frame_->width, frame_->height,
                                   static_cast<AVPixelFormat>(frame_->format), outWidth, outHeight,
                                   AV_PIX_FMT_RGBA, SWS_BICUBIC, nullptr, nullptr, nullptr);
    std::vector<std::uint8_t> pixels(std::size_t{outputWidth_} * outputHeight_ * 4);
    if (!scaler_) {
        error_ = "cannot convert the pictures of \"" + path_ + "\"";
        return {};
    }
    std::uint8_t* planes[4] = {pixels.data(), nullptr, nullptr, nullptr};
    const int strides[4] = {outWidth * 4, 0, 0, 0};
    sws_scale(scaler_, frame_->data, frame_->linesize, 0, frame_->height, planes, strides);
    premultiplyAlpha(pixels);
    flipRows(pixels, outputWidth_, outputHeight_);
    return pixels;
}

std::optional<std::vector<std::uint8_t>> VideoReader::next() {
    if (!receiveFrame()) {
        if (decoded_ == 1 && error_.empty() && isStill()) return lastPicture_;
        return std::nullopt;
    }
    std::vector<std::uint8_t> picture = convert();
    av_frame_unref(frame_);
    if (picture.empty()) return std::nullopt;
    if (++decoded_ == 1) lastPicture_ = picture;
    return picture;
}

}  // namespace runner
