/*
 * Encodes RGBA pictures into a muxed file with libavcodec, libswscale and libavformat. open()
 * takes the muxer and default encoder from the path's extension and writes the header to a
 * temporary file beside the target. write() converts a picture into one reused frame with a rising
 * timestamp, and drain() moves finished packets to the muxer, which interleaves them with those
 * from writeAudioPacket(). finish() flushes the encoder, closes the file and then moves it to its
 * final name. The calls must come in the order addAudioStream() if there is sound, open(),
 * write(), finish().
 */
#include "runner/render/VideoWriter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cctype>
#include <cmath>

#include "runner/host/PictureRows.h"
#include "runner/render/FfmpegLog.h"

namespace runner {

namespace {

// One row per output format. The extension is lower case with its dot, the codec serves only when
// the user names none, and the pixel format is a preference that pixelFormatFor() may replace.
struct ContainerDefaults {
    const char* extension;
    const char* muxer;
    const char* codec;
    AVPixelFormat pixels;
};

// yuv420p plays everywhere; PNG in MOV and VP9's yuva420p keep the alpha; GIF takes 8-bit RGB.
constexpr ContainerDefaults kContainers[] = {
    {".mp4", "mp4", "libx264", AV_PIX_FMT_YUV420P},
    {".mov", "mov", "png", AV_PIX_FMT_RGBA},
    {".webm", "webm", "libvpx-vp9", AV_PIX_FMT_YUVA420P},
    {".gif", "gif", "gif", AV_PIX_FMT_RGB8},
};

// Keeps the dot, so "Clip.MP4" gives ".mp4". A name without an extension gives an empty string,
// which matches no row of the table.
std::string lowerExtension(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

// The result points into the static table, so it stays valid and is not to be freed; null means
// the extension is unknown.
const ContainerDefaults* containerFor(const std::string& extension) {
    for (const ContainerDefaults& container : kContainers)
        if (extension == container.extension) return &container;
    return nullptr;
}

std::string describe(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// Looks up by encoder name, not by codec. The name may belong to an audio encoder, which
// openEncoder() turns down afterwards.
const AVCodec* encoderFor(const ContainerDefaults& container, const std::string& codec) {
    return avcodec_find_encoder_by_name(codec.empty() ? container.codec : codec.c_str());
}

// Players take untagged YUV of this size as BT.601 or guess; the tags and the conversion agree
// on BT.709, limited range, as HD video is.
void useBt709(AVCodecContext& encoder, SwsContext& scaler) {
    // RGB, palette and grey formats have no YUV matrix to tag, so PNG's RGBA and GIF's RGB8 leave
    // here unchanged.
    const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(encoder.pix_fmt);
    if (!descriptor || (descriptor->flags & AV_PIX_FMT_FLAG_RGB) ||
        (descriptor->flags & AV_PIX_FMT_FLAG_PAL) || descriptor->nb_components < 3)
        return;
    encoder.color_primaries = AVCOL_PRI_BT709;
    encoder.color_trc = AVCOL_TRC_BT709;
    encoder.colorspace = AVCOL_SPC_BT709;
    encoder.color_range = AVCOL_RANGE_MPEG;
    const int* coefficients = sws_getCoefficients(SWS_CS_ITU709);
    // The source range is 1 (full) and the target range 0 (limited), so white at 255 becomes luma
    // 235, as the tags above say. Brightness stays at 0, and 1 << 16 is 1.0 in fixed point for
    // contrast and saturation.
    sws_setColorspaceDetails(&scaler, coefficients, 1, coefficients, 0, 0, 1 << 16, 1 << 16);
}

// x265 prints its settings on standard error itself, past FFmpeg's log level.
void quietEncoderLog(AVCodecContext& encoder, const AVCodec& codec) {
    if (std::string(codec.name) == "libx265")
        av_opt_set(encoder.priv_data, "x265-params", "log-level=error", 0);
}

// The container's pixel format when the encoder takes it, else the encoder's best match for
// RGBA pictures.
AVPixelFormat pixelFormatFor(const AVCodec& codec, AVPixelFormat preferred) {
    // An encoder without a list does not say what it takes, so the preference is tried as it is
    // and avcodec_open2() has the last word.
    if (!codec.pix_fmts) return preferred;
    for (const AVPixelFormat* format = codec.pix_fmts; *format != AV_PIX_FMT_NONE; ++format)
        if (*format == preferred) return preferred;
    return avcodec_find_best_pix_fmt_of_list(codec.pix_fmts, AV_PIX_FMT_RGBA, 1, nullptr);
}

bool hasAlpha(AVPixelFormat pixels) {
    const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(pixels);
    return descriptor && (descriptor->flags & AV_PIX_FMT_FLAG_ALPHA) != 0;
}

}  // namespace

bool VideoWriter::handles(const std::filesystem::path& path) {
    return containerFor(lowerExtension(path)) != nullptr;
}

// Asks the encoder's option class instead of an opened encoder, so nothing has to be allocated.
// The fake-object flag is what lets the search run on a class alone.
bool VideoWriter::takesRateFactor(const std::filesystem::path& path, const std::string& codec) {
    const ContainerDefaults* container = containerFor(lowerExtension(path));
    const AVCodec* encoder = container ? encoderFor(*container, codec) : nullptr;
    if (!encoder) return true;
    const AVClass* options = encoder->priv_class;
    return options &&
           av_opt_find2(&options, "crf", nullptr, 0, AV_OPT_SEARCH_FAKE_OBJ, nullptr) != nullptr;
}

// Makes the same choice of pixel format as openEncoder(), so the answer agrees with what is
// written later: by default true for .mov with RGBA and false for .mp4 with yuv420p.
bool VideoWriter::keepsAlpha(const std::filesystem::path& path, const std::string& codec) {
    const ContainerDefaults* container = containerFor(lowerExtension(path));
    const AVCodec* encoder = container ? encoderFor(*container, codec) : nullptr;
    return encoder && hasAlpha(pixelFormatFor(*encoder, container->pixels));
}

VideoWriter::VideoWriter(std::filesystem::path path, VideoSettings settings)
    : path_(std::move(path)), settings_(std::move(settings)) {}

VideoWriter::~VideoWriter() {
    release();
    avcodec_parameters_free(&audioParameters_);
}

// Runs from both finish() and the destructor, so each pointer is null afterwards and a second call
// does nothing. The streams belong to format_ and go with it.
void VideoWriter::release() {
    sws_freeContext(scaler_);
    scaler_ = nullptr;
    av_packet_free(&packet_);
    av_frame_free(&frame_);
    avcodec_free_context(&encoder_);
    if (format_) {
        // avformat_free_context() does not close the file, so it is closed first; this also writes
        // out what is still buffered.
        if (format_->pb) avio_closep(&format_->pb);
        avformat_free_context(format_);
        format_ = nullptr;
    }
}

// Returns false so that callers can report and leave in one statement.
bool VideoWriter::fail(const std::string& why) {
    error_ = "cannot write \"" + path_.string() + "\": " + why;
    return false;
}

// Expects a known extension and an allocated format_; open() sees to both. What is already
// allocated at a failure is left for release().
bool VideoWriter::openEncoder(const std::string& extension) {
    const ContainerDefaults& container = *containerFor(extension);
    const std::string codecName = settings_.codec.empty() ? container.codec : settings_.codec;
    const AVCodec* codec = encoderFor(container, settings_.codec);
    if (!codec || codec->type != AVMEDIA_TYPE_VIDEO)
        return fail("this FFmpeg has no video encoder \"" + codecName +
                    "\"; name another with --codec (ffmpeg -encoders lists them)");
    encoder_ = avcodec_alloc_context3(codec);
    if (!encoder_) return fail("out of memory");
    const AVPixelFormat pixels = pixelFormatFor(*codec, container.pixels);
    const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(pixels);
    keepsAlpha_ = hasAlpha(pixels);
    // A chroma shift of 1 means one chroma sample for two pixels, so yuv420p takes 640x360 but not
    // 641x360. RGBA has no shift and takes odd sizes.
    if ((descriptor && descriptor->log2_chroma_w > 0 && settings_.width % 2 != 0) ||
        (descriptor && descriptor->log2_chroma_h > 0 && settings_.height % 2 != 0))
        return fail(codecName + " needs an even width and height; give --size with even sides");
    // The limit on numerator and denominator leaves room for broadcast rates, so 29.97002997
    // becomes 30000/1001.
    const AVRational rate = av_d2q(settings_.framesPerSecond, 1001000);
    encoder_->width = static_cast<int>(settings_.width);
    encoder_->height = static_cast<int>(settings_.height);
    encoder_->pix_fmt = pixels;
    encoder_->time_base = settings_.timeBase
                              ? AVRational{settings_.timeBase->first, settings_.timeBase->second}
                              : av_inv_q(rate);
    encoder_->framerate = rate;
    // At 30 frames a second a time base of 1/90000 gives 3000 ticks, and one of 1/30 gives 1. A
    // time base coarser than a frame could round to 0, hence the minimum of 1.
    frameTicks_ = std::max<std::int64_t>(av_rescale_q(1, av_inv_q(rate), encoder_->time_base), 1);
    // Such containers keep the codec headers once in the file's own header, not in the packets.
    // The encoder must know this before it is opened.
    if (format_->oformat->flags & AVFMT_GLOBALHEADER)
        encoder_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (settings_.crf) {
        av_opt_set_int(encoder_->priv_data, "crf", *settings_.crf, 0);
        // libvpx applies the rate factor only as a quality target without a bit rate.
        encoder_->bit_rate = 0;
    }
    quietEncoderLog(*encoder_, *codec);
    scaler_ = sws_getContext(encoder_->width, encoder_->height, AV_PIX_FMT_RGBA, encoder_->width,
                             encoder_->height, pixels, SWS_BICUBIC, nullptr, nullptr, nullptr);
    if (!scaler_) return fail("no conversion to the pixels " + codecName + " takes");
    // Must come before avcodec_open2(), so that the encoder and the stream parameters copied from
    // it carry the colour tags.
    useBt709(*encoder_, *scaler_);
    if (const int code = avcodec_open2(encoder_, codec, nullptr); code < 0)
        return fail("cannot open the " + codecName + " encoder: " + describe(code));
    stream_ = avformat_new_stream(format_, nullptr);
    if (!stream_) return fail("out of memory");
    // Only a request: avformat_write_header() may choose another time base, which is why drain()
    // rescales every packet.
    stream_->time_base = encoder_->time_base;
    stream_->avg_frame_rate = rate;
    // Copied after the encoder is opened, since only then are its codec headers there to be
    // copied.
    if (const int code = avcodec_parameters_from_context(stream_->codecpar, encoder_); code < 0)
        return fail(describe(code));
    frame_ = av_frame_alloc();
    packet_ = av_packet_alloc();
    if (!frame_ || !packet_) return fail("out of memory");
    frame_->format = pixels;
    frame_->width = encoder_->width;
    frame_->height = encoder_->height;
    if (av_frame_get_buffer(frame_, 0) < 0) return fail("out of memory");
    return true;
}

// Keeps its own copy of the parameters, so the caller's need not outlive the call. A second call
// replaces the first.
void VideoWriter::addAudioStream(const AVCodecParameters& parameters, int timeBaseNumerator,
                                 int timeBaseDenominator) {
    avcodec_parameters_free(&audioParameters_);
    audioParameters_ = avcodec_parameters_alloc();
    if (audioParameters_) avcodec_parameters_copy(audioParameters_, &parameters);
    audioTimeBase_[0] = timeBaseNumerator;
    audioTimeBase_[1] = timeBaseDenominator;
}

// Runs after openEncoder(), so the video is stream 0 and the audio stream 1. Without added
// parameters it succeeds and adds nothing.
bool VideoWriter::openAudioStream() {
    if (!audioParameters_) return true;
    audioStream_ = avformat_new_stream(format_, nullptr);
    if (!audioStream_) return fail("out of memory");
    if (const int code = avcodec_parameters_copy(audioStream_->codecpar, audioParameters_);
        code < 0)
        return fail(describe(code));
    // The input container's tag may mean something else in this one.
    audioStream_->codecpar->codec_tag = 0;
    audioStream_->time_base = {audioTimeBase_[0], audioTimeBase_[1]};
    return true;
}

// Needs a stream added before open(). The packet is rescaled in place and the muxer takes over its
// data, so the caller must not use its contents afterwards.
bool VideoWriter::writeAudioPacket(AVPacket& packet) {
    av_packet_rescale_ts(&packet, {audioTimeBase_[0], audioTimeBase_[1]}, audioStream_->time_base);
    packet.stream_index = audioStream_->index;
    if (const int code = av_interleaved_write_frame(format_, &packet); code < 0)
        return fail(describe(code));
    return true;
}

bool VideoWriter::open() {
    routeFfmpegLog();
    const std::string extension = lowerExtension(path_);
    const ContainerDefaults* container = containerFor(extension);
    if (!container) return fail("unknown kind of file; name it .mp4, .mov, .webm or .gif");
    std::string why;
    if (!temporary_.createFileBeside(path_, why)) return fail(why);
    const std::string temporary = temporary_.path().string();
    // The muxer is named outright, so the temporary file's name has no part in choosing the
    // format.
    if (avformat_alloc_output_context2(&format_, nullptr, container->muxer, temporary.c_str()) <
            0 ||
        !format_)
        return fail("this FFmpeg cannot write " + extension + " files");
    // Both streams must exist before the header is written, as the header describes them.
    if (!openEncoder(extension) || !openAudioStream()) return false;
    if (const int code = avio_open(&format_->pb, temporary.c_str(), AVIO_FLAG_WRITE); code < 0)
        return fail(describe(code) + "; check that the folder exists and can be written");
    if (const int code = avformat_write_header(format_, nullptr); code < 0)
        return fail(describe(code));
    return true;
}

bool VideoWriter::drain(bool flushing) {
    for (;;) {
        const int received = avcodec_receive_packet(encoder_, packet_);
        // EAGAIN means the encoder wants another picture first. The end of the stream is expected
        // only after finish() has sent the null frame; otherwise it is an error.
        if (received == AVERROR(EAGAIN) || (flushing && received == AVERROR_EOF)) return true;
        if (received < 0) return fail(describe(received));
        // Encoders leave the duration out where the time base is finer than a frame; the last
        // picture would then end the clip at its start.
        if (packet_->duration == 0) packet_->duration = frameTicks_;
        // Comes after the duration is filled in, because it converts the duration along with the
        // timestamps.
        av_packet_rescale_ts(packet_, encoder_->time_base, stream_->time_base);
        packet_->stream_index = stream_->index;
        if (const int code = av_interleaved_write_frame(format_, packet_); code < 0)
            return fail(describe(code));
    }
}

bool VideoWriter::write(std::vector<std::uint8_t> picture, int, double seconds) {
    // Encoders with alpha expect colours not multiplied by it, so the conversion is made only when
    // the alpha is kept.
    std::vector<std::uint8_t> pixels = keepsAlpha_ ? straightAlpha(picture) : std::move(picture);
    flipRows(pixels, settings_.width, settings_.height);
    // The scaler reads whole vectors, past the end of a picture only a few pixels wide.
    pixels.resize(pixels.size() + AV_INPUT_BUFFER_PADDING_SIZE);
    // The encoder may still hold the frame's buffer from an earlier picture. This gives the frame
    // a new one in that case, so that the conversion below does not overwrite a picture waiting to
    // be encoded.
    if (const int code = av_frame_make_writable(frame_); code < 0) return fail(describe(code));
    const std::uint8_t* planes[4] = {pixels.data(), nullptr, nullptr, nullptr};
    const int strides[4] = {static_cast<int>(settings_.width * 4), 0, 0, 0};
    sws_scale(scaler_, planes, strides, 0, encoder_->height, frame_->data, frame_->linesize);
    // Each frame keeps its own time; timestamps must still rise for the encoder.
    frame_->pts =
        std::max<std::int64_t>(std::llround(seconds / av_q2d(encoder_->time_base)), nextPts_);
    // With a time base of 1/30, a picture at 0.1 s gets tick 3; a second one at 0.1 s would get 3
    // again and is moved to 4.
    nextPts_ = frame_->pts + 1;
    lastPts_ = frame_->pts;
    if (const int code = avcodec_send_frame(encoder_, frame_); code < 0)
        return fail(describe(code));
    // Taking the packets out after each picture keeps the encoder ready to accept the next one.
    return drain(false);
}

bool VideoWriter::finish() {
    // A null frame tells the encoder that no more pictures come, so it gives out those it was
    // holding back.
    if (const int code = avcodec_send_frame(encoder_, nullptr); code < 0)
        return fail(describe(code));
    if (!drain(true)) return false;
    // The GIF muxer would give the last picture the delay of the one before; each delay is in
    // whole hundredths, so the clip's length comes out as its frames at the rate.
    if (std::string(format_->oformat->name) == "gif" && nextPts_ > 0) {
        // The difference of two rounded times keeps rounding errors from adding up. At 30 frames a
        // second, a last tick of 3 gives 13 - 10 = 3 hundredths and a last tick of 4 gives 17 - 13
        // = 4.
        const AVRational hundredths = {1, 100};
        av_opt_set_int(format_->priv_data, "final_delay",
                       av_rescale_q(lastPts_ + frameTicks_, encoder_->time_base, hundredths) -
                           av_rescale_q(lastPts_, encoder_->time_base, hundredths),
                       0);
    }
    if (const int code = av_write_trailer(format_); code < 0) return fail(describe(code));
    // The file has to be closed, with all its bytes written, before it is moved to its final name.
    release();
    std::string why;
    if (!temporary_.moveFileTo(path_, why)) return fail(why);
    return true;
}

}  // namespace runner
