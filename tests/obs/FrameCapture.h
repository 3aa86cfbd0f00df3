// OBS's output frames while it lives, from the raw video callback: each with the frame time it
// was drawn at, as premultiplied RGBA8 with rows from the bottom (the renderer's layout).
#pragma once

#include <obs.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace obstest {

struct OutputFrame {
    std::uint64_t frameTime = 0;
    std::vector<std::uint8_t> pixels;
};

class FrameCapture {
public:
    FrameCapture();
    ~FrameCapture();
    FrameCapture(const FrameCapture&) = delete;
    FrameCapture& operator=(const FrameCapture&) = delete;

    // The frame drawn at `frameTime`, waiting for it up to `timeout`.
    std::optional<OutputFrame> frameAt(std::uint64_t frameTime,
                                       std::chrono::seconds timeout = std::chrono::seconds(60));

    // Every frame received so far.
    std::vector<OutputFrame> frames();

private:
    static void receive(void* capture, video_data* frame);

    std::mutex lock_;
    std::vector<OutputFrame> frames_;
};

// Waits up to `timeout` for `condition`; answers whether it came true.
bool waitUntil(const std::function<bool()>& condition,
               std::chrono::seconds timeout = std::chrono::seconds(60));

}  // namespace obstest
