// Where the renderer's input pictures come from: the demo scene, a video or image sequence read
// through FFmpeg, or a folder of pictures.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace runner {

// One input picture: premultiplied RGBA8 at the output size, rows from the bottom.
struct SourceFrame {
    std::vector<std::uint8_t> pixels;
    // When the input shows it, in seconds on the input's own clock; unset for inputs without
    // timing (pictures, the demo scene), which play at a fixed rate.
    std::optional<double> seconds;
    // The picture before the matte, in the same form, when the output is laid over it; empty
    // otherwise.
    std::vector<std::uint8_t> scene;
};

class FrameSource {
public:
    virtual ~FrameSource() = default;
    // The next frame, or nothing at the end of the input or on a failure (error() then says
    // which).
    virtual std::optional<SourceFrame> next() = 0;
    // Frames per second the input was made for; 0 when it has no rate of its own.
    virtual double framesPerSecond() const = 0;
    // Frames the input holds, when known in advance; 0 otherwise.
    virtual int frameCount() const = 0;
    const std::string& error() const { return error_; }
    // Set at the end when the input ended before it said it would (cut short or damaged).
    const std::string& warning() const { return warning_; }

protected:
    std::string error_;
    std::string warning_;
};

}  // namespace runner
