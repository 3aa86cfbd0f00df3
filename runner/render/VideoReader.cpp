/*
 * Decodes one video stream with FFmpeg and hands out its pictures as packed RGBA with
 * premultiplied alpha, bottom row first. open() chooses the stream and decoder and builds the
 * filter chain once to learn the picture's size; setOutputSize() may then change the target. Each
 * next() pulls from the chain and, when that runs dry, has filterFrame() push another frame
 * obtained by receiveFrame(). At the end of the input a null frame flushes the chain. Failures
 * leave their message in error_, while an input that seems cut short or damaged sets only
 * warning_.
 */
#include "runner/render/VideoReader.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/display.h>
}

#include <cmath>
#include <cstring>
#include <numbers>

#include "runner/host/PictureRows.h"
#include "runner/render/FfmpegLog.h"

namespace runner {

namespace {

std::string seconds(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", value);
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
    // Also reached by VP9 with alpha when FFmpeg was built without libvpx; the picture then comes
    // out opaque.
    return avcodec_find_decoder(stream.codecpar->codec_id);
}

const std::int32_t* displayMatrix(const AVStream& stream) {
    // A display matrix is nine 32-bit integers, 36 bytes; a shorter block is taken as no matrix.
    constexpr std::size_t kMatrixBytes = 9 * sizeof(std::int32_t);
#if LIBAVFORMAT_VERSION_INT >= AV_VERSION_INT(60, 15, 100)
    const AVPacketSideData* side =
        av_packet_side_data_get(stream.codecpar->coded_side_data,
                                stream.codecpar->nb_coded_side_data, AV_PKT_DATA_DISPLAYMATRIX);
    if (!side || side->size < kMatrixBytes) return nullptr;
    return reinterpret_cast<const std::int32_t*>(side->data);
#else
    std::size_t size = 0;
    const std::uint8_t* data = av_stream_get_side_data(&stream, AV_PKT_DATA_DISPLAYMATRIX, &size);
    if (!data || size < kMatrixBytes) return nullptr;
    return reinterpret_cast<const std::int32_t*>(data);
#endif
}

// The filters that show the picture as its display matrix says players should: quarter turns
// by transposing and flipping, which loses nothing, any other angle by rotating onto a larger
// transparent picture.
std::string uprightFilters(const AVStream& stream) {
    const std::int32_t* matrix = displayMatrix(stream);
    if (!matrix) return "";
    const double counterclockwise = av_display_rotation_get(matrix);
    // A matrix that describes no rotation, such as one of zeros, gives NaN.
    if (std::isnan(counterclockwise)) return "";
    // The matrix's angle runs counterclockwise and the filters' clockwise: 90 becomes -90, then
    // 270 after the shift below, and picks transpose=cclock. Rounding to whole degrees lets the
    // exact comparisons hold for an angle such as 89.9999.
    double clockwise = std::fmod(-std::round(counterclockwise), 360.0);
    if (clockwise < 0.0) clockwise += 360.0;
    if (clockwise == 0.0) return "";
    if (clockwise == 90.0) return "transpose=clock";
    if (clockwise == 180.0) return "hflip,vflip";
    if (clockwise == 270.0) return "transpose=cclock";
    // The rotate filter takes radians, so 45 degrees is written as 0.785398. The conversion to
    // RGBA comes first because the uncovered corners are filled with transparent black, which
    // needs an alpha channel.
    const std::string angle = std::to_string(clockwise * std::numbers::pi / 180.0);
    return "format=rgba,rotate=" + angle + ":ow=rotw(" + angle + "):oh=roth(" + angle +
           "):c=black@0";
}

}  // namespace

VideoReader::VideoReader() = default;

VideoReader::~VideoReader() {
    // An open() that fails cleans up nothing itself; what it had made is left to these calls,
    // which accept null pointers.
    av_packet_free(&packet_);
    av_frame_free(&filtered_);
    av_frame_free(&frame_);
    avcodec_free_context(&decoder_);
    avformat_close_input(&format_);
}

bool VideoReader::failWith(const std::string& why) {
    error_ = "cannot read \"" + path_ + "\": " + why +
             "; give a video, a picture, a numbered picture pattern such as frames/%04d.png, "
             "or a folder of PNG files";
    return false;
}

bool VideoReader::open(const std::string& path, const ReadSettings& settings) {
    routeFfmpegLog();
    path_ = path;
    settings_ = settings;
    if (const int code = avformat_open_input(&format_, path.c_str(), nullptr, nullptr); code < 0)
        return failWith(ffmpegError(code));
    if (const int code = avformat_find_stream_info(format_, nullptr); code < 0)
        return failWith(ffmpegError(code));
    // Asks FFmpeg for the most suitable video stream; packets of the other streams are dropped in
    // receiveFrame().
    stream_ = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (stream_ < 0) return failWith("it holds no video");
    const AVStream& stream = *format_->streams[stream_];
    const AVCodec* codec = decoderFor(stream);
    if (!codec) return failWith("no decoder for its video codec");
    decoder_ = avcodec_alloc_context3(codec);
    frame_ = av_frame_alloc();
    filtered_ = av_frame_alloc();
    packet_ = av_packet_alloc();
    if (!decoder_ || !frame_ || !filtered_ || !packet_) return failWith("out of memory");
    if (const int code = avcodec_parameters_to_context(decoder_, stream.codecpar); code < 0)
        return failWith(ffmpegError(code));
    if (const int code = avcodec_open2(decoder_, codec, nullptr); code < 0)
        return failWith(ffmpegError(code));
    if (decoder_->width <= 0 || decoder_->height <= 0) return failWith("its picture has no size");
    if (settings_.autorotate) upright_ = uprightFilters(stream);

    // The size the user sees: upright and after their own graph.
    FrameFormat probe;
    // Built from the stream's header before any frame is decoded. This chain only answers the size
    // and time base; no frame passes through it.
    probe.width = decoder_->width;
    probe.height = decoder_->height;
    // A decoder may not know its pixel format before the first frame. A common one stands in,
    // since the chain is built anew from the real frame.
    probe.pixels = decoder_->pix_fmt == AV_PIX_FMT_NONE ? AV_PIX_FMT_YUV420P : decoder_->pix_fmt;
    probe.timeBase = stream.time_base;
    probe.sampleAspect = decoder_->sample_aspect_ratio;
    std::string why;
    if (!chain_.build(probe, segments(false), why)) {
        error_ = "cannot filter \"" + path + "\": " + why;
        return false;
    }
    width_ = static_cast<std::uint32_t>(chain_.outputWidth());
    height_ = static_cast<std::uint32_t>(chain_.outputHeight());
    timeBase_ = chain_.outputTimeBase();
    // The output keeps the input's size unless setOutputSize() is called.
    outputWidth_ = width_;
    outputHeight_ = height_;

    const AVRational rate =
        stream.avg_frame_rate.num > 0 ? stream.avg_frame_rate : stream.r_frame_rate;
    // Picture files carry no rate or times of their own; the demuxer's made-up ones are not
    // passed on.
    const std::string demuxer = format_->iformat->name;
    const bool pictures = demuxer == "image2" || demuxer.ends_with("_pipe");
    // A rate of 0 marks an input without times: timeBase() answers nothing, pictures carry no
    // seconds and the length check is skipped.
    framesPerSecond_ = !pictures && rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0.0;
    timed_ = framesPerSecond_ > 0.0;
    // FFmpeg gives 0 when the container does not state a count, and noteEarlyEnd() then leaves the
    // count out of its check.
    frameCount_ = static_cast<int>(stream.nb_frames);
    return true;
}

std::optional<std::pair<int, int>> VideoReader::timeBase() const {
    if (!timed_) return std::nullopt;
    return std::pair{timeBase_.num, timeBase_.den};
}

bool VideoReader::isStill() const {
    // A '%' marks a numbered pattern, which names many pictures; without one, an input that has no
    // rate is taken as a single picture.
    return path_.find('%') == std::string::npos && framesPerSecond_ == 0.0;
}

// Has to come before the first next(): the size goes into the chain when the first frame arrives,
// and next() refuses pictures of any other size.
void VideoReader::setOutputSize(std::uint32_t width, std::uint32_t height) {
    outputWidth_ = width;
    outputHeight_ = height;
}

std::vector<std::string> VideoReader::segments(bool fit) const {
    // The order matters: the user's graph works on the upright picture, and the fit on what that
    // graph puts out. RGBA comes last because convert() copies four bytes per pixel.
    std::vector<std::string> chain = {upright_, settings_.filterGraph};
    if (fit) {
        chain.push_back(fitFilters(settings_.fit, width_, height_, outputWidth_, outputHeight_));
        chain.push_back("format=rgba");
    }
    return chain;
}

FrameFormat VideoReader::formatOf(const AVFrame& frame) const {
    FrameFormat format;
    format.width = frame.width;
    format.height = frame.height;
    format.pixels = static_cast<AVPixelFormat>(frame.format);
    format.timeBase = format_->streams[stream_]->time_base;
    format.sampleAspect = frame.sample_aspect_ratio;
    return format;
}

bool VideoReader::buildChain(const FrameFormat& format) {
    // The fit starts from the size this format has after the user's graph.
    std::string why;
    if (chain_.build(format, segments(false), why)) {
        width_ = static_cast<std::uint32_t>(chain_.outputWidth());
        height_ = static_cast<std::uint32_t>(chain_.outputHeight());
        // The second build adds the fit. For a 1920x1080 frame and a graph that halves it, the
        // first build answers 960x540 and the fit goes from there to the output size.
        if (chain_.build(format, segments(true), why)) return true;
    }
    error_ = "cannot filter \"" + path_ + "\": " + why;
    return false;
}

// Answers true with the next picture in frame_. False means either the end or a failure, and only
// a failure sets error_.
bool VideoReader::receiveFrame() {
    for (;;) {
        const int received = avcodec_receive_frame(decoder_, frame_);
        if (received == 0) return true;
        if (received == AVERROR_EOF) return false;
        if (received != AVERROR(EAGAIN)) {
            error_ = "cannot decode \"" + path_ + "\": " + ffmpegError(received);
            return false;
        }
        if (draining_) return false;
        const int read = av_read_frame(format_, packet_);
        if (read < 0) {
            draining_ = true;
            // A null packet starts draining: the decoder gives out the frames it still holds on
            // the next rounds, then answers AVERROR_EOF.
            avcodec_send_packet(decoder_, nullptr);
            continue;
        }
        if (packet_->stream_index == stream_) {
            const int sent = avcodec_send_packet(decoder_, packet_);
            // A damaged packet is left out, as players do; the frames it held are missed.
            if (sent == AVERROR_INVALIDDATA) {
                ++damagedPackets_;
            } else if (sent < 0 && sent != AVERROR(EAGAIN)) {
                av_packet_unref(packet_);
                error_ = "cannot decode \"" + path_ + "\": " + ffmpegError(sent);
                return false;
            }
        }
        av_packet_unref(packet_);
    }
}

// Moves the next decoded frame into the chain, or the end of the input once the decoder has
// none left. False at the end or on a failure.
bool VideoReader::filterFrame() {
    if (inputEnded_) return false;
    if (!receiveFrame()) {
        inputEnded_ = true;
        // The null frame makes filters release the pictures they hold back. It is pushed only
        // after a clean end with at least one decoded frame, as otherwise the chain is still the
        // one open() built for the size.
        return error_.empty() && decoded_ > 0 && chain_.push(nullptr) >= 0;
    }
    ++decoded_;
    frame_->pts = frame_->best_effort_timestamp;
    if (timed_ && frame_->pts != AV_NOPTS_VALUE) {
        const AVRational base = format_->streams[stream_]->time_base;
#if LIBAVUTIL_VERSION_INT >= AV_VERSION_INT(57, 30, 100)
        const std::int64_t shown = std::max<std::int64_t>(frame_->duration, 0);
#else
        const std::int64_t shown = std::max<std::int64_t>(frame_->pkt_duration, 0);
#endif
        // Where the picture stops being shown, in seconds. With a time base of 1/12800, a pts of
        // 12800 and a duration of 512 end at 1.04; without a duration one frame at the stream's
        // rate is added instead.
        const double end = static_cast<double>(frame_->pts + shown) * av_q2d(base) +
                           (shown > 0 ? 0.0 : 1.0 / framesPerSecond_);
        decodedUntil_ = std::max(decodedUntil_, end);
    }
    // The first frame, or one whose size or pixels changed, gets a chain of its own.
    if (decoded_ == 1 || !(chain_.input() == formatOf(*frame_))) {
        // The first frame needs this even if its format equals the one open() assumed, because
        // that chain lacks the fit and the conversion to RGBA.
        if (!buildChain(formatOf(*frame_))) return false;
    }
    if (const int code = chain_.push(frame_); code < 0) {
        error_ = "cannot filter \"" + path_ + "\": " + ffmpegError(code);
        return false;
    }
    return true;
}

SourceFrame VideoReader::convert(const AVFrame& frame) const {
    // The sink's rows are padded; the host's picture is tightly packed, rows from the bottom.
    const std::size_t row = std::size_t{outputWidth_} * 4;
    SourceFrame picture;
    picture.pixels.resize(row * outputHeight_);
    // For 640x360 a row is 2560 bytes, and the top row lands at offset 359 * 2560 = 919040, the
    // last row of the buffer.
    for (std::uint32_t y = 0; y < outputHeight_; ++y)
        std::memcpy(&picture.pixels[(outputHeight_ - 1 - y) * row],
                    frame.data[0] + static_cast<std::ptrdiff_t>(y) * frame.linesize[0], row);
    premultiplyAlpha(picture.pixels);
    if (timed_ && frame.pts != AV_NOPTS_VALUE)
        picture.seconds = static_cast<double>(frame.pts) * av_q2d(chain_.outputTimeBase());
    return picture;
}

// Called at an end without an error. One warning at most is set, and a shortfall in frames or
// length goes before damaged packets.
void VideoReader::noteEarlyEnd() {
    const AVStream& stream = *format_->streams[stream_];
    // An edit list may hide a frame or two that the header still counts.
    constexpr int kHiddenFrames = 2;
    // With 300 frames in the header, 298 decoded ones pass and 297 give the warning.
    if (frameCount_ > 0 && decoded_ + kHiddenFrames < frameCount_) {
        warning_ = "\"" + path_ + "\" ended after " + std::to_string(decoded_) + " of its " +
                   std::to_string(frameCount_) + " frames; it may be cut short or damaged";
        return;
    }
    // The stream's own length is preferred over the container's, which counts in microseconds. If
    // neither is known the length stays 0 and the check below cannot warn.
    double length = 0.0;
    if (stream.duration != AV_NOPTS_VALUE && stream.duration > 0)
        length = static_cast<double>(stream.duration) * av_q2d(stream.time_base);
    else if (format_->duration > 0)
        length = static_cast<double>(format_->duration) / AV_TIME_BASE;
    // A stream may start later than 0, while its length counts from its start, so the start is
    // taken off the end time before the two are compared.
    const double start = stream.start_time != AV_NOPTS_VALUE
                             ? static_cast<double>(stream.start_time) * av_q2d(stream.time_base)
                             : 0.0;
    // Half a frame of slack for containers that round their length.
    if (timed_ && decoded_ > 0 && decodedUntil_ - start + 0.5 / framesPerSecond_ < length) {
        warning_ = "\"" + path_ + "\" ended at " + seconds(decodedUntil_ - start) + " of its " +
                   seconds(length) + "; it may be cut short or damaged";
        return;
    }
    if (damagedPackets_ > 0)
        warning_ =
            "left out " + std::to_string(damagedPackets_) + " damaged packets of \"" + path_ + "\"";
}

std::optional<SourceFrame> VideoReader::next() {
    for (;;) {
        // Pulls before it feeds, as one input frame may yield several pictures or none. Until a
        // frame is decoded the chain is the one built for the size, so EAGAIN stands in and leads
        // to filterFrame().
        const int pulled =
            chain_.built() && decoded_ > 0 ? chain_.pull(filtered_) : AVERROR(EAGAIN);
        // convert() copies rows of the output size, so a picture of another size must be stopped
        // before it.
        if (pulled >= 0 && (filtered_->width != static_cast<int>(outputWidth_) ||
                            filtered_->height != static_cast<int>(outputHeight_))) {
            av_frame_unref(filtered_);
            error_ = "cannot filter \"" + path_ + "\": the filters changed the picture's size";
            return std::nullopt;
        }
        if (pulled >= 0) {
            SourceFrame picture = convert(*filtered_);
            av_frame_unref(filtered_);
            // Only the first picture is kept, for a still input that has to be shown again.
            if (++handedOut_ == 1) lastPicture_ = picture;
            return picture;
        }
        if (pulled != AVERROR(EAGAIN) && pulled != AVERROR_EOF) {
            error_ = "cannot filter \"" + path_ + "\": " + ffmpegError(pulled);
            return std::nullopt;
        }
        // Once the input has ended, a flushed chain is still pulled until it answers AVERROR_EOF,
        // so its last pictures are not lost.
        if (pulled == AVERROR_EOF || !filterFrame()) break;
    }
    if (!error_.empty()) return std::nullopt;
    // A still is repeated on every further call, since handedOut_ stays at 1 here; the caller has
    // to decide how many frames it wants.
    if (handedOut_ == 1 && isStill()) return lastPicture_;
    noteEarlyEnd();
    return std::nullopt;
}

}  // namespace runner
