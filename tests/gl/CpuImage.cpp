/*
 * Repeats on the CPU, in double precision, what a GPU does when it reads a texture, so that a test
 * can compute the picture it expects. Texels are stored row by row from y = 0; texel() clamps the
 * indices, sample() blends four such reads, and fieldTexelTaps() builds on sample().
 * expectImageNear() then holds the read-back texels against the reference.
 */
#include "tests/gl/CpuImage.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace gltest {

CpuImage::CpuImage(int width, int height, Pixel fill)
    : width_(width), height_(height), texels_(static_cast<size_t>(width * height), fill) {}

CpuImage::CpuImage(int width, int height, std::vector<Pixel> texels)
    : width_(width), height_(height), texels_(std::move(texels)) {}

CpuImage CpuImage::generate(int width, int height, const std::function<Pixel(int, int)>& f) {
    CpuImage image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.at(x, y) = f(x, y);
    return image;
}

Pixel CpuImage::texel(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return texels_[static_cast<size_t>(y * width_ + x)];
}

Pixel CpuImage::sample(double u, double v) const {
    // Texel centres lie at half-integers, hence the - 0.5: at width 4, u = 0.375 gives x = 1,
    // texel 1 alone. At u = 0, x is -0.5, so floor gives -1, fx is 0.5 and both reads clamp to
    // texel 0.
    const double x = u * width_ - 0.5;
    const double y = v * height_ - 0.5;
    const double x0 = std::floor(x);
    const double y0 = std::floor(y);
    const double fx = x - x0;
    const double fy = y - y0;
    const int ix = static_cast<int>(x0);
    const int iy = static_cast<int>(y0);
    const Pixel a = texel(ix, iy), b = texel(ix + 1, iy), c = texel(ix, iy + 1),
                d = texel(ix + 1, iy + 1);
    Pixel result{};
    for (int i = 0; i < 4; ++i) {
        const double bottom = a[i] + (b[i] - a[i]) * fx;
        const double top = c[i] + (d[i] - c[i]) * fx;
        result[i] = static_cast<float>(bottom + (top - bottom) * fy);
    }
    return result;
}

CpuImage readBack(const Target& target) {
    return CpuImage(target.width(), target.height(), target.read());
}

std::array<Pixel, 4> fieldTexelTaps(const CpuImage& input, float maxU, float maxV, int width,
                                    int height, int x, int y) {
    const double u = (x + 0.5) / width, v = (y + 0.5) / height;
    // A quarter of a field texel: at width 10, texel 0 is read at u = 0.025 and 0.075.
    const double ox = 0.25 / width, oy = 0.25 / height;
    const double offsets[4][2] = {{-ox, -oy}, {ox, -oy}, {-ox, oy}, {ox, oy}};
    // Kept to the centres of the picture's edge texels.
    const double halfU = 0.5 / input.width(), halfV = 0.5 / input.height();
    std::array<Pixel, 4> taps;
    // std::clamp needs its lower bound no greater than its upper, so the window must span at least
    // one input texel each way.
    for (int i = 0; i < 4; ++i)
        taps[i] = input.sample(std::clamp((u + offsets[i][0]) * maxU, halfU, maxU - halfU),
                               std::clamp((v + offsets[i][1]) * maxV, halfV, maxV - halfV));
    return taps;
}

void expectImageNear(const std::vector<Pixel>& actual, const CpuImage& expected, float tolerance) {
    // A size mismatch returns from here, which keeps the indexing below in range.
    ASSERT_EQ(actual.size(), expected.texels().size());
    int reported = 0;
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            const Pixel& a = actual[static_cast<size_t>(y * expected.width() + x)];
            const Pixel& e = expected.texels()[static_cast<size_t>(y * expected.width() + x)];
            for (int c = 0; c < 4; ++c) {
                // Written so that a NaN difference fails the comparison and is reported.
                if (std::abs(a[c] - e[c]) <= tolerance) continue;
                ADD_FAILURE() << "texel (" << x << ", " << y << ") channel " << c << ": " << a[c]
                              << ", expected " << e[c];
                // Counts channels, not texels.
                if (++reported == 8) return;
            }
        }
    }
}

}  // namespace gltest
