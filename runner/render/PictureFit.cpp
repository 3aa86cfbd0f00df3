/*
 * Writes the libavfilter text that brings a picture to the output size. Stretching scales each
 * side on its own, while cropping and padding use a single scale for both: the larger of the two
 * ratios to fill the output, the smaller to fit inside it.
 */
#include "runner/render/PictureFit.h"

#include <algorithm>
#include <cmath>

namespace runner {

namespace {

std::string scaleTo(std::uint32_t width, std::uint32_t height) {
    return "scale=" + std::to_string(width) + ":" + std::to_string(height) + ":flags=bicubic";
}

// A side never becomes 0, which would be no valid picture size: 1 pixel at scale 0.25 rounds to 0
// and is raised to 1.
std::uint32_t scaledSide(std::uint32_t side, double scale) {
    return std::max<std::uint32_t>(1, static_cast<std::uint32_t>(std::lround(side * scale)));
}

}  // namespace

std::optional<Fit> parseFit(std::string_view text) {
    if (text == "stretch") return Fit::Stretch;
    if (text == "pad") return Fit::Pad;
    if (text == "crop") return Fit::Crop;
    return std::nullopt;
}

std::string fitFilters(Fit fit, std::uint32_t width, std::uint32_t height, std::uint32_t outWidth,
                       std::uint32_t outHeight) {
    if (width == outWidth && height == outHeight) return "";
    if (fit == Fit::Stretch) return scaleTo(outWidth, outHeight);
    const double across = static_cast<double>(outWidth) / width;
    const double down = static_cast<double>(outHeight) / height;
    if (fit == Fit::Crop) {
        // The middle part of the output's shape is cut out first, so that a thin picture is
        // never scaled up whole.
        const double scale = std::max(across, down);
        // For 1600x900 into 800x800 the scale is 800/900, so 900x900 of the input is kept:
        // "crop=900:900:350:0", then the scaling to 800x800. The min keeps rounding from asking
        // for more than the picture has.
        const std::uint32_t keptWidth = std::min(width, scaledSide(outWidth, 1.0 / scale));
        const std::uint32_t keptHeight = std::min(height, scaledSide(outHeight, 1.0 / scale));
        if (keptWidth == width && keptHeight == height) return scaleTo(outWidth, outHeight);
        return "crop=" + std::to_string(keptWidth) + ":" + std::to_string(keptHeight) + ":" +
               std::to_string((width - keptWidth) / 2) + ":" +
               std::to_string((height - keptHeight) / 2) + "," + scaleTo(outWidth, outHeight);
    }
    const double scale = std::min(across, down);
    // The side that decides the scale matches the output exactly, whatever the rounding.
    const std::uint32_t scaledWidth = scale == across ? outWidth : scaledSide(width, scale);
    // For 1600x900 into 800x800 the width decides with scale 0.5, giving 800x450 and a bar of 175
    // rows above and below.
    const std::uint32_t scaledHeight = scale == down ? outHeight : scaledSide(height, scale);
    const std::string scaled = scaleTo(scaledWidth, scaledHeight);
    if (scaledWidth == outWidth && scaledHeight == outHeight) return scaled;
    // A picture that already has the fitted size is only padded: 640x360 into 640x480 gets bars of
    // 60 rows and no scaling.
    const std::string chain =
        scaledWidth != width || scaledHeight != height ? scaled + "," : std::string();
    // The bars need an alpha channel to be transparent in.
    return chain + "format=rgba,pad=" + std::to_string(outWidth) + ":" + std::to_string(outHeight) +
           ":" + std::to_string((outWidth - scaledWidth) / 2) + ":" +
           std::to_string((outHeight - scaledHeight) / 2) + ":color=black@0";
}

}  // namespace runner
