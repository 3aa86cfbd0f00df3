// What keyed output is composited over: a plain colour, a grey checkerboard, or the clip's own
// picture as it was before the matte, as "black", "#rrggbb", "checker" or "source".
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

    bool isSource() const { return source_; }

    // Turns a premultiplied RGBA8 picture into an opaque one over this background. The source
    // background is `scene`, a picture of the same size and form, and black where that is clear.
    void composite(std::vector<std::uint8_t>& pixels, std::uint32_t width,
                   const std::vector<std::uint8_t>& scene = {}) const;

private:
    // Side of one checkerboard square in pixels.
    static constexpr std::uint32_t kSquare = 8;

    std::array<std::uint8_t, 3> colour_{};
    bool checker_ = false;
    bool source_ = false;
};

}  // namespace runner
