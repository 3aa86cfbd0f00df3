// Where the renderer's output pictures go. Everything is written under a temporary name beside
// the output and moved to the output name only by finish(), so a failed render leaves nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace runner {

class FrameSink {
public:
    virtual ~FrameSink() = default;
    // Prepares the temporary output. False with error() when it cannot be written.
    virtual bool open() = 0;
    // One output picture (premultiplied RGBA8, rows from the bottom); `number` counts from 1,
    // `seconds` is when it is shown, from 0 at the first.
    virtual bool write(std::vector<std::uint8_t> picture, int number, double seconds) = 0;
    // Completes the output and moves it to its name. False with error() on failure.
    virtual bool finish() = 0;
    // Where the output goes, for messages.
    virtual std::string target() const = 0;
    const std::string& error() const { return error_; }

protected:
    std::string error_;
};

}  // namespace runner
