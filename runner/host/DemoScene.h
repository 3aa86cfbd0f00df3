// The built-in demo input: a keyed figure walking across a fully transparent frame, as a matte
// source would deliver it, so that trails behind a moving subject can be seen without footage.
#pragma once

#include <cstdint>
#include <vector>

namespace runner {

class DemoScene {
public:
    // Frames the figure needs to cross the picture once; it then starts again from the left.
    static constexpr int kCrossingFrames = 90;

    // The picture for one frame: width x height premultiplied RGBA8 texels with the bottom-left
    // origin (first row is the bottom one). The same arguments always give the same picture.
    static std::vector<std::uint8_t> render(int frameIndex, std::uint32_t width,
                                            std::uint32_t height);
};

}  // namespace runner
