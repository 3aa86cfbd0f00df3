// Pictures the tests feed to the plugin and checks on what comes back. All pictures are RGBA8,
// premultiplied, rows from the bottom.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace hosttest {

using Picture = std::vector<std::uint8_t>;
using Rgba = std::array<std::uint8_t, 4>;

// Opaque, different in every pixel, never near the host texture's outside colour.
Picture opaqueGradient(std::uint32_t width, std::uint32_t height);
// The opaque gradient under an alpha that changes from pixel to pixel and is partial at the first
// one, so that every output size, a single pixel included, meets partial alpha.
Picture translucentGradient(std::uint32_t width, std::uint32_t height);
// Transparent black with an opaque rectangle [x0, x1) x [y0, y1) of one colour.
Picture rectangleOnTransparency(std::uint32_t width, std::uint32_t height, std::uint32_t x0,
                                std::uint32_t y0, std::uint32_t x1, std::uint32_t y1, Rgba colour);
Rgba pixelAt(const Picture& picture, std::uint32_t width, std::uint32_t x, std::uint32_t y);

// Every channel of every pixel within `tolerance`; names the first pixel that is not.
::testing::AssertionResult picturesNear(const Picture& expected, const Picture& actual,
                                        std::uint32_t width, int tolerance);
// Valid premultiplied colour: no channel of any pixel above its alpha.
::testing::AssertionResult premultiplied(const Picture& picture);
// Some pixel with an alpha strictly between 0 and 255: a premultiplication check on it can fail.
::testing::AssertionResult partlyTransparent(const Picture& picture);
// No pixel within `tolerance` of `colour` in every channel.
::testing::AssertionResult colourAbsent(const Picture& picture, std::uint32_t width, Rgba colour,
                                        int tolerance);

}  // namespace hosttest
