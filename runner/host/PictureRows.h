// Conversions between the host's pictures (premultiplied RGBA8, rows from the bottom) and the
// straight-alpha, top-down pictures that image and video files hold.
#pragma once

#include <cstdint>
#include <vector>

namespace runner {

// Straight alpha from premultiplied RGBA8, rounding to nearest; transparent texels become 0.
std::vector<std::uint8_t> straightAlpha(const std::vector<std::uint8_t>& premultiplied);
// Premultiplied alpha from straight RGBA8, in place.
void premultiplyAlpha(std::vector<std::uint8_t>& straight);
// Reverses the row order of a width x height RGBA8 picture, in place.
void flipRows(std::vector<std::uint8_t>& pixels, std::uint32_t width, std::uint32_t height);

}  // namespace runner
