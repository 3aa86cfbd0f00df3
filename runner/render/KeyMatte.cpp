/*
 * Runs a libavfilter key over each picture and multiplies the resulting alpha into it. The chain
 * and its two frames are made at the first picture and reused. Each picture is copied in with
 * straight colours, keyed, and only the alpha of the result is read back, so the picture keeps its
 * own colours.
 */
#include "runner/render/KeyMatte.h"

extern "C" {
#include <libavutil/frame.h>
}

#include <cstring>

#include "runner/host/PictureRows.h"
#include "runner/render/FfmpegLog.h"

namespace runner {

KeyMatte::KeyMatte(std::unique_ptr<FrameSource> source, std::string key, std::uint32_t width,
                   std::uint32_t height)
    : FrameStage(std::move(source)), key_(std::move(key)), width_(width), height_(height) {}

KeyMatte::~KeyMatte() {
    av_frame_free(&input_);
    av_frame_free(&keyed_);
}

bool KeyMatte::change(SourceFrame& frame) {
    if (!chain_.built()) {
        FrameFormat format;
        format.width = static_cast<int>(width_);
        format.height = static_cast<int>(height_);
        format.pixels = AV_PIX_FMT_RGBA;
        std::string why;
        input_ = av_frame_alloc();
        keyed_ = av_frame_alloc();
        // The closing "format=rgba" fixes the output layout, whatever the key prefers, so that
        // alpha is byte 3 of each pixel below.
        if (!input_ || !keyed_ || !chain_.build(format, {key_, "format=rgba"}, why)) {
            error_ = "cannot key the pictures with \"" + key_ + "\": " + why;
            return false;
        }
    }
    // Set again for every picture, because av_frame_unref() resets these fields along with the
    // buffer.
    input_->format = AV_PIX_FMT_RGBA;
    input_->width = static_cast<int>(width_);
    input_->height = static_cast<int>(height_);
    input_->pts = pictures_++;
    int code = av_frame_get_buffer(input_, 0);
    // The key judges the colours themselves, not their premultiplied shades. Rows stay in the
    // host's order: a key looks at each pixel alone.
    const std::vector<std::uint8_t> straight = straightAlpha(frame.pixels);
    const std::size_t row = std::size_t{width_} * 4;
    // FFmpeg may pad its rows, so linesize can exceed width * 4 and rows are copied one by one.
    for (std::uint32_t y = 0; code >= 0 && y < height_; ++y)
        std::memcpy(input_->data[0] + static_cast<std::ptrdiff_t>(y) * input_->linesize[0],
                    &straight[y * row], row);
    if (code >= 0) code = chain_.push(input_);
    av_frame_unref(input_);
    // One picture in must give one out at once; a key that asks for more input fails here.
    if (code >= 0) code = chain_.pull(keyed_);
    if (code < 0) {
        error_ = "cannot key the pictures with \"" + key_ + "\": " + ffmpegError(code);
        return false;
    }
    // The pictures are premultiplied, so colour and alpha are scaled alike.
    for (std::uint32_t y = 0; y < height_; ++y) {
        const std::uint8_t* keep =
            keyed_->data[0] + static_cast<std::ptrdiff_t>(y) * keyed_->linesize[0] + 3;
        std::uint8_t* texel = &frame.pixels[y * row];
        // A red of 200 under a key alpha of 128 becomes (200 * 128 + 127) / 255 = 100.
        for (std::uint32_t x = 0; x < width_; ++x, keep += 4, texel += 4)
            for (int c = 0; c < 4; ++c)
                texel[c] = static_cast<std::uint8_t>((texel[c] * unsigned{*keep} + 127u) / 255u);
    }
    av_frame_unref(keyed_);
    return true;
}

}  // namespace runner
