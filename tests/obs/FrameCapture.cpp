/*
 * Converts each raw video frame OBS delivers into a bottom-up premultiplied RGBA picture and
 * stores it with its timestamp for as long as the object lives. OBS calls receive from its video
 * thread while a test reads through frameAt or frames, so frames_ is touched only under lock_.
 * Both readers hand out copies, and frameAt polls through waitUntil until the wanted timestamp
 * turns up.
 */
#include "FrameCapture.h"

#include <obs.h>

#include <cmath>
#include <thread>

#include "ObsEnvironment.h"

namespace obstest {

namespace {

double decoded(double encoded) {
    return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}

double encoded(double linear) {
    return linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
}

// OBS's output has straight alpha, divided out in linear light; its canvas, like the effect's
// pictures, is premultiplied in the encoded values.
std::uint8_t premultiplied(std::uint8_t straight, std::uint8_t alpha) {
    // White at alpha 128 becomes 188 here, where multiplying the encoded value would give 128.
    const double linear = decoded(straight / 255.0) * (alpha / 255.0);
    return static_cast<std::uint8_t>(std::lround(encoded(linear) * 255.0));
}

}  // namespace

FrameCapture::FrameCapture() {
    // With no conversion requested, frames arrive in the output's own format and size, so receive
    // depends on the BGRA video that ObsEnvironment sets up.
    obs_add_raw_video_callback(nullptr, &FrameCapture::receive, this);
}

FrameCapture::~FrameCapture() {
    // OBS finds the callback by the same function and pointer pair; it must be gone before the
    // members it writes to.
    obs_remove_raw_video_callback(&FrameCapture::receive, this);
}

void FrameCapture::receive(void* capture, video_data* frame) {
    constexpr unsigned width = ObsEnvironment::kWidth;
    constexpr unsigned height = ObsEnvironment::kHeight;
    OutputFrame output{frame->timestamp,
                       std::vector<std::uint8_t>(std::size_t{width} * height * 4)};
    for (unsigned y = 0; y < height; ++y) {
        // Rows are stepped by linesize, which may be larger than width * 4.
        const std::uint8_t* bgra = frame->data[0] + std::size_t{frame->linesize[0]} * y;
        // The top row, y = 0, lands in row height - 1.
        std::uint8_t* rgba = output.pixels.data() + std::size_t{width} * 4 * (height - 1 - y);
        for (unsigned x = 0; x < width; ++x) {
            const std::uint8_t alpha = bgra[4 * x + 3];
            rgba[4 * x] = premultiplied(bgra[4 * x + 2], alpha);
            rgba[4 * x + 1] = premultiplied(bgra[4 * x + 1], alpha);
            rgba[4 * x + 2] = premultiplied(bgra[4 * x], alpha);
            rgba[4 * x + 3] = alpha;
        }
    }
    auto* self = static_cast<FrameCapture*>(capture);
    // Taken only after the conversion, so readers are not held up by it.
    const std::lock_guard<std::mutex> lock(self->lock_);
    self->frames_.push_back(std::move(output));
}

std::optional<OutputFrame> FrameCapture::frameAt(std::uint64_t frameTime,
                                                 std::chrono::seconds timeout) {
    std::optional<OutputFrame> found;
    waitUntil(
        [&] {
            // Locked anew for each poll, so receive can add frames between polls.
            const std::lock_guard<std::mutex> lock(lock_);
            for (const OutputFrame& frame : frames_)
                if (frame.frameTime == frameTime) found = frame;
            return found.has_value();
        },
        timeout);
    return found;
}

std::vector<OutputFrame> FrameCapture::frames() {
    const std::lock_guard<std::mutex> lock(lock_);
    return frames_;
}

bool waitUntil(const std::function<bool()>& condition, std::chrono::seconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    // The condition is tested before the clock, so even a zero timeout tests it once.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

}  // namespace obstest
