// Encodes the output pictures into a video file through FFmpeg's libraries: H.264 in MP4,
// PNG in MOV, VP9 with alpha in WebM, or an animated GIF, chosen by the output's name. Formats
// whose pixels have no alpha take the pictures' premultiplied colours as they are; YUV pixels
// are BT.709, limited range, and tagged so. An audio stream can be added before open() and its
// packets written between the pictures.
#pragma once

#include <filesystem>
#include <optional>

#include "runner/render/FrameSink.h"
#include "runner/render/TemporaryOutput.h"

struct AVCodecContext;
struct AVCodecParameters;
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
};

class VideoWriter : public FrameSink {
public:
    // True when the name ends in an extension this writer encodes.
    static bool handles(const std::filesystem::path& path);
    // The encoder `codec` names (the default for the output's format when empty) takes a
    // constant rate factor; also true when there is no such encoder, which open() reports.
    static bool takesRateFactor(const std::filesystem::path& path, const std::string& codec);
    // The pixels the encoder `codec` names (the container's default when empty) writes for this
    // output carry alpha; false when there is no such encoder, which open() reports.
    static bool keepsAlpha(const std::filesystem::path& path, const std::string& codec);

    VideoWriter(std::filesystem::path path, VideoSettings settings);
    ~VideoWriter() override;
    VideoWriter(const VideoWriter&) = delete;
    VideoWriter& operator=(const VideoWriter&) = delete;

    bool open() override;
    bool write(std::vector<std::uint8_t> picture, int number, double seconds) override;
    bool finish() override;
    std::string target() const override { return path_.string(); }

    // Adds an audio stream of these parameters, whose packets carry times in `timeBase`; before
    // open() only.
    void addAudioStream(const AVCodecParameters& parameters, int timeBaseNumerator,
                        int timeBaseDenominator);
    // Writes a packet of the audio stream, its times in the stream's time base as added.
    bool writeAudioPacket(AVPacket& packet);

private:
    bool fail(const std::string& why);
    bool openEncoder(const std::string& extension);
    bool openAudioStream();
    bool drain(bool flushing);
    void release();

    std::filesystem::path path_;
    TemporaryOutput temporary_;
    VideoSettings settings_;
    AVFormatContext* format_ = nullptr;
    AVCodecContext* encoder_ = nullptr;
    AVStream* stream_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
    SwsContext* scaler_ = nullptr;
    bool keepsAlpha_ = false;
    std::int64_t nextPts_ = 0;
    std::int64_t lastPts_ = 0;
    // One frame at the nominal rate, in the encoder's time base: the last picture's duration.
    std::int64_t frameTicks_ = 1;
    AVCodecParameters* audioParameters_ = nullptr;
    int audioTimeBase_[2] = {0, 1};
    AVStream* audioStream_ = nullptr;
};

}  // namespace runner
