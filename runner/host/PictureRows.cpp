/*
 * Converts RGBA8 pixels between premultiplied and straight alpha in integer arithmetic, and turns
 * pictures upside down.
 */
#include "runner/host/PictureRows.h"

#include <algorithm>
#include <cstddef>

namespace runner {

std::vector<std::uint8_t> straightAlpha(const std::vector<std::uint8_t>& premultiplied) {
    std::vector<std::uint8_t> straight(premultiplied);
    for (std::size_t i = 0; i + 3 < straight.size(); i += 4) {
        const unsigned alpha = straight[i + 3];
        for (std::size_t c = 0; c < 3; ++c) {
            // Adding alpha / 2 rounds to nearest: 64 at alpha 128 gives (16320 + 64) / 128 = 128.
            // A colour above its alpha would pass 255, so the result is capped.
            const unsigned value = alpha == 0 ? 0 : (straight[i + c] * 255u + alpha / 2) / alpha;
            straight[i + c] = static_cast<std::uint8_t>(std::min(value, 255u));
        }
    }
    return straight;
}

void premultiplyAlpha(std::vector<std::uint8_t>& straight) {
    for (std::size_t i = 0; i + 3 < straight.size(); i += 4) {
        // Adding 127 before dividing by 255 rounds to nearest: 3 at alpha 128 gives 511 / 255 = 2.
        const unsigned alpha = straight[i + 3];
        for (std::size_t c = 0; c < 3; ++c)
            straight[i + c] = static_cast<std::uint8_t>((straight[i + c] * alpha + 127u) / 255u);
    }
}

void flipRows(std::vector<std::uint8_t>& pixels, std::uint32_t width, std::uint32_t height) {
    const std::size_t stride = std::size_t{width} * 4;
    // The middle row of an odd height stays where it is.
    for (std::uint32_t top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(top * stride),
                         pixels.begin() + static_cast<std::ptrdiff_t>((top + 1) * stride),
                         pixels.begin() + static_cast<std::ptrdiff_t>(bottom * stride));
}

}  // namespace runner
