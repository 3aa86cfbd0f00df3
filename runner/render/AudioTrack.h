// The input's sound for a video output, read from the input on its own: packets copied where
// the output's container takes the codec, otherwise decoded and encoded again (AAC, or Opus for
// WebM). It is cut to a span of the input that starts at a given time after the input's first
// video frame; the output's sound starts at 0 with its first picture.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

struct AVAudioFifo;
struct AVCodecContext;
struct AVCodecParameters;
struct AVFormatContext;
struct AVFrame;
struct AVOutputFormat;
struct AVPacket;
struct SwrContext;

namespace runner {

class AudioTrack {
public:
    using PacketWriter = std::function<bool(AVPacket&)>;

    AudioTrack() = default;
    ~AudioTrack();
    AudioTrack(const AudioTrack&) = delete;
    AudioTrack& operator=(const AudioTrack&) = delete;

    // Opens the best audio stream of `input` for `output`, its container told by the name.
    // False when the input has no sound or the container takes none (error() empty), or when
    // the sound cannot be carried.
    bool open(const std::string& input, const std::filesystem::path& output, double startSeconds);
    // What the output's audio stream holds, and the time base of the packets handed out.
    const AVCodecParameters& parameters() const { return *parameters_; }
    int timeBaseNumerator() const { return timeBase_[0]; }
    int timeBaseDenominator() const { return timeBase_[1]; }

    // Hands `write` the sound up to `seconds` into the span.
    bool writeUntil(double seconds, const PacketWriter& write);
    // Hands `write` the rest of the sound up to `seconds`, the end of the span.
    bool finish(double seconds, const PacketWriter& write);
    const std::string& error() const { return error_; }

private:
    bool fail(const std::string& why);
    bool openEncoder(const AVCodecParameters& input, const AVOutputFormat& container);
    // The next packet of the sound into `packet_`; false at its end.
    bool readPacket();
    bool copyUntil(std::int64_t end, const PacketWriter& write);
    bool encodeUntil(double seconds, bool last, const PacketWriter& write);
    bool decodeMore();
    bool sendFrame(AVFrame* frame, const PacketWriter& write);

    std::string path_;
    std::string error_;
    AVFormatContext* format_ = nullptr;
    int stream_ = -1;
    // Start of the span in the input stream's time base.
    std::int64_t start_ = 0;
    AVPacket* packet_ = nullptr;
    bool pending_ = false;
    bool inputEnded_ = false;
    AVCodecParameters* parameters_ = nullptr;
    int timeBase_[2] = {0, 1};
    // Transcoding only.
    AVCodecContext* decoder_ = nullptr;
    AVCodecContext* encoder_ = nullptr;
    SwrContext* resampler_ = nullptr;
    AVFrame* decoded_ = nullptr;
    AVFrame* converted_ = nullptr;
    AVAudioFifo* samples_ = nullptr;
    // Position in the span, in output samples, of the first sample waiting in `samples_`;
    // unknown until the first decoded sound.
    std::int64_t firstWaiting_ = 0;
    bool positioned_ = false;
};

}  // namespace runner
