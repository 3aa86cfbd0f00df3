/*
 * Builds the input pictures for the tests and judges the rendered ones. A Picture is a flat run of
 * 8-bit RGBA pixels without row padding, pixel (x, y) starting at byte (y * width + x) * 4. It
 * does not know its own shape, so the judging functions that need rows take the width, which must
 * not be 0, and work out the height from the length. They return an AssertionResult, so a failed
 * EXPECT_TRUE names the first offending pixel or the reason.
 */
#include "Pictures.h"

#include <cstdlib>
#include <string>

namespace hosttest {

namespace {

std::string describe(const Rgba& c) {
    return "(" + std::to_string(c[0]) + ", " + std::to_string(c[1]) + ", " + std::to_string(c[2]) +
           ", " + std::to_string(c[3]) + ")";
}

// Every channel, alpha included, has to be within the tolerance on its own; differences are not
// added up.
bool near(const Rgba& a, const Rgba& b, int tolerance) {
    for (std::size_t c = 0; c < 4; ++c) {
        if (std::abs(int{a[c]} - int{b[c]}) > tolerance) return false;
    }
    return true;
}

}  // namespace

Picture opaqueGradient(std::uint32_t width, std::uint32_t height) {
    Picture picture(std::size_t{width} * height * 4);
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            std::uint8_t* p = &picture[(std::size_t{y} * width + x) * 4];
            // The ranges are chosen to stay within a byte: red ends below 220, green below 210 and
            // blue at 129. At width 40, red runs from 20 to 215. Blue repeats every 40 diagonals,
            // so it tells neighbouring pixels apart even where red and green hardly change.
            p[0] = static_cast<std::uint8_t>(20 + x * 200 / width);
            p[1] = static_cast<std::uint8_t>(30 + y * 180 / height);
            p[2] = static_cast<std::uint8_t>(90 + (x + y) % 40);
            p[3] = 255;
        }
    }
    return picture;
}

Picture translucentGradient(std::uint32_t width, std::uint32_t height) {
    Picture picture = opaqueGradient(width, height);
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            std::uint8_t* p = &picture[(std::size_t{y} * width + x) * 4];
            // Alpha steps by 37 and wraps at 256, so neighbours differ strongly: 100 at (0, 0),
            // 137 at (1, 0), 29 at (5, 0). The first pixel is always partly transparent, which
            // keeps even a 1 x 1 picture useful to partlyTransparent.
            const std::uint32_t alpha = ((x + y) * 37 + 100) % 256;
            // Colour is premultiplied with rounding to nearest: 20 at alpha 100 gives 2127 / 255 =
            // 8. The result cannot exceed alpha, so the picture passes premultiplied.
            for (std::size_t c = 0; c < 3; ++c)
                p[c] = static_cast<std::uint8_t>((p[c] * alpha + 127) / 255);
            p[3] = static_cast<std::uint8_t>(alpha);
        }
    }
    return picture;
}

Picture rectangleOnTransparency(std::uint32_t width, std::uint32_t height, std::uint32_t x0,
                                std::uint32_t y0, std::uint32_t x1, std::uint32_t y1, Rgba colour) {
    Picture picture(std::size_t{width} * height * 4, 0);
    // x1 and y1 are exclusive, and the rectangle must lie inside the picture since nothing clips
    // it. The colour is stored as given, so a translucent one has to be premultiplied by the
    // caller.
    for (std::uint32_t y = y0; y < y1; ++y) {
        for (std::uint32_t x = x0; x < x1; ++x) {
            for (std::size_t c = 0; c < 4; ++c)
                picture[(std::size_t{y} * width + x) * 4 + c] = colour[c];
        }
    }
    return picture;
}

Rgba pixelAt(const Picture& picture, std::uint32_t width, std::uint32_t x, std::uint32_t y) {
    const std::size_t i = (std::size_t{y} * width + x) * 4;
    return {picture[i], picture[i + 1], picture[i + 2], picture[i + 3]};
}

::testing::AssertionResult picturesNear(const Picture& expected, const Picture& actual,
                                        std::uint32_t width, int tolerance) {
    // Equal lengths have to be settled first, because `actual` is indexed with the shape of
    // `expected`. Pictures of 40 x 24 and 24 x 40 pass this check and are told apart only by their
    // pixels.
    if (expected.size() != actual.size())
        return ::testing::AssertionFailure()
               << "sizes differ: " << expected.size() << " and " << actual.size() << " bytes";
    const std::uint32_t height = static_cast<std::uint32_t>(expected.size() / 4 / width);
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const Rgba want = pixelAt(expected, width, x, y);
            const Rgba got = pixelAt(actual, width, x, y);
            if (!near(want, got, tolerance))
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") is " << describe(got) << ", expected "
                       << describe(want) << " within " << tolerance;
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult premultiplied(const Picture& picture) {
    // Colour equal to alpha is still valid. The pixel number in the message counts along the rows
    // from the start of the picture.
    for (std::size_t at = 0; at + 3 < picture.size(); at += 4)
        for (std::size_t c = 0; c < 3; ++c)
            if (picture[at + c] > picture[at + 3])
                return ::testing::AssertionFailure() << "pixel " << at / 4 << " has rgb > alpha";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult colourAbsent(const Picture& picture, std::uint32_t width, Rgba colour,
                                        int tolerance) {
    const std::uint32_t height = static_cast<std::uint32_t>(picture.size() / 4 / width);
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            // One matching pixel is enough to fail, and alpha has to match too, so the same rgb at
            // a clearly different alpha does not count.
            if (near(pixelAt(picture, width, x, y), colour, tolerance))
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") shows " << describe(colour);
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult partlyTransparent(const Picture& picture) {
    // Starts at the first alpha byte and visits only alphas. One value from 1 to 254 is enough; an
    // empty picture fails.
    for (std::size_t i = 3; i < picture.size(); i += 4) {
        if (picture[i] > 0 && picture[i] < 255) return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "every pixel is opaque or transparent";
}

}  // namespace hosttest
