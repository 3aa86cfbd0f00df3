// Where the renderer's input pictures come from: the demo scene, a video or image sequence read
// through FFmpeg, or a folder of pictures.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace runner {

class FrameSource {
public:
    virtual ~FrameSource() = default;
    // The next picture at the output size (premultiplied RGBA8, rows from the bottom), or
    // nothing at the end of the input or on a failure (error() then says which).
    virtual std::optional<std::vector<std::uint8_t>> next() = 0;
    // Frames per second the input was made for; 0 when it has no rate of its own.
    virtual double framesPerSecond() const = 0;
    // Frames the input holds, when known in advance; 0 otherwise.
    virtual int frameCount() const = 0;
    const std::string& error() const { return error_; }

protected:
    std::string error_;
};

}  // namespace runner
