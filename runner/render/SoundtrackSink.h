// A video output that carries the input's sound: the sound up to each picture's end is written
// after the picture, so that the container interleaves the two as it goes.
#pragma once

#include <memory>

#include "runner/render/AudioTrack.h"
#include "runner/render/VideoWriter.h"

namespace runner {

class SoundtrackSink : public FrameSink {
public:
    // A picture shown at `seconds` lasts until `secondsPerFrame` later; the sound is cut there.
    SoundtrackSink(std::unique_ptr<VideoWriter> video, std::unique_ptr<AudioTrack> sound,
                   double secondsPerFrame);
    SoundtrackSink(const SoundtrackSink&) = delete;
    SoundtrackSink& operator=(const SoundtrackSink&) = delete;

    bool open() override;
    bool write(std::vector<std::uint8_t> picture, int number, double seconds) override;
    bool finish() override;
    std::string target() const override { return video_->target(); }

private:
    bool failWith(const std::string& soundError);

    std::unique_ptr<VideoWriter> video_;
    std::unique_ptr<AudioTrack> sound_;
    double secondsPerFrame_;
    AudioTrack::PacketWriter intoVideo_;
    double end_ = 0.0;  // the end of the last picture written
};

}  // namespace runner
