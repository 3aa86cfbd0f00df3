// How a picture is brought to an output size of another shape: stretched, fitted inside with
// transparent bars, or filling the output with its overhang cut off.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace runner {

enum class Fit { Stretch, Pad, Crop };

// "stretch", "pad" or "crop".
std::optional<Fit> parseFit(std::string_view text);

// The libavfilter chain that turns a width x height picture into exactly outWidth x outHeight
// RGBA; empty when nothing is to be done but the conversion.
std::string fitFilters(Fit fit, std::uint32_t width, std::uint32_t height, std::uint32_t outWidth,
                       std::uint32_t outHeight);

}  // namespace runner
