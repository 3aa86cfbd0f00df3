/*
 * Feeds one video writer from two sides: pictures go straight to it, and sound packets reach it
 * through a callback handed to the audio track. The audio stream is added before the writer opens,
 * and the end of the last picture bounds the sound.
 */
#include "runner/render/SoundtrackSink.h"

extern "C" {
#include <libavcodec/packet.h>
}

namespace runner {

SoundtrackSink::SoundtrackSink(std::unique_ptr<VideoWriter> video,
                               std::unique_ptr<AudioTrack> sound, double secondsPerFrame)
    : video_(std::move(video)),
      sound_(std::move(sound)),
      secondsPerFrame_(secondsPerFrame),
      intoVideo_([this](AVPacket& packet) { return video_->writeAudioPacket(packet); }) {}

bool SoundtrackSink::failWith(const std::string& soundError) {
    // A packet the writer refused carries the writer's message; the sound's own otherwise.
    error_ = video_->error().empty() ? soundError : video_->error();
    return false;
}

bool SoundtrackSink::open() {
    video_->addAudioStream(sound_->parameters(), sound_->timeBaseNumerator(),
                           sound_->timeBaseDenominator());
    return video_->open() || failWith("");
}

bool SoundtrackSink::write(std::vector<std::uint8_t> picture, int number, double seconds) {
    if (!video_->write(std::move(picture), number, seconds)) return failWith("");
    // With 0.04 s per frame, a picture at 2.0 s lets sound through up to 2.04 s.
    end_ = seconds + secondsPerFrame_;
    return sound_->writeUntil(end_, intoVideo_) || failWith(sound_->error());
}

bool SoundtrackSink::finish() {
    // The remaining sound has to go in before the video is finished.
    if (!sound_->finish(end_, intoVideo_)) return failWith(sound_->error());
    return video_->finish() || failWith("");
}

}  // namespace runner
