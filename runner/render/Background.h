// What keyed output is composited over when the output format has no alpha: a plain colour or
// a grey checkerboard, as "black", "#rrggbb" or "checker".
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace runner {

class Background {
public:
    static std::optional<Background> parse(std::string_view text);

    // Turns a premultiplied RGBA8 picture into an opaque one over this background.
    void composite(std::vector<std::uint8_t>& pixels, std::uint32_t width) const;

private:
    // Side of one checkerboard square in pixels.
    static constexpr std::uint32_t kSquare = 8;

    std::array<std::uint8_t, 3> colour_{};
    bool checker_ = false;
};

}  // namespace runner
