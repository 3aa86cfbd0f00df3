/*
 * Reads a background setting and lays a premultiplied picture over it. The parser leaves both
 * flags off for a plain colour and sets one of them for squares or scene. Compositing tests those
 * flags for every pixel, scene first, then squares, then colour, and leaves the picture opaque.
 */
#include "runner/render/Background.h"

#include <charconv>
#include <cstddef>

namespace runner {

std::optional<Background> Background::parse(std::string_view text) {
    Background background;
    if (text == "black") return background;
    if (text == "checker") {
        background.checker_ = true;
        return background;
    }
    if (text == "source") {
        background.source_ = true;
        return background;
    }
    // Each pair of hex digits must be used up whole, so "#ff8000" gives 255, 128, 0, while "#f" or
    // "#12g456" gives nothing.
    if (text.size() != 7 || text[0] != '#') return std::nullopt;
    for (std::size_t c = 0; c < 3; ++c) {
        const char* first = text.data() + 1 + 2 * c;
        const auto [stop, status] = std::from_chars(first, first + 2, background.colour_[c], 16);
        if (status != std::errc() || stop != first + 2) return std::nullopt;
    }
    return background;
}

void Background::composite(std::vector<std::uint8_t>& pixels, std::uint32_t width,
                           const std::vector<std::uint8_t>& scene) const {
    // A scene of another size, such as the empty default, is not read; "source" then falls back to
    // its zeroed colour, black.
    const bool overScene = source_ && scene.size() == pixels.size();
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
        const std::size_t texel = i / 4;
        const auto x = static_cast<std::uint32_t>(texel % width);
        const auto y = static_cast<std::uint32_t>(texel / width);
        const bool light = ((x / kSquare) + (y / kSquare)) % 2 == 0;
        const unsigned uncovered = 255u - pixels[i + 3];
        for (std::size_t c = 0; c < 3; ++c) {
            // The scene is premultiplied: where it is clear, black is left under it.
            const unsigned under = overScene  ? scene[i + c]
                                   : checker_ ? (light ? 0x99u : 0x66u)
                                              : colour_[c];
            // Adding 127 rounds to the nearest step: a 0x99 square under alpha 128 adds (153 * 127
            // + 127) / 255 = 76. The cap stops a colour brighter than its alpha from wrapping
            // round.
            const unsigned value = pixels[i + c] + (under * uncovered + 127u) / 255u;
            pixels[i + c] = static_cast<std::uint8_t>(value > 255u ? 255u : value);
        }
        pixels[i + 3] = 255;
    }
}

}  // namespace runner
