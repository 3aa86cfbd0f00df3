// Writes RGBA8 pictures read back from GL as PNG files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace runner {

class PngWriter {
public:
    // `pixels` holds width x height premultiplied RGBA8 texels with OpenGL's bottom-left origin
    // (first row is the bottom one). The file gets the top-down row order and the straight alpha
    // that PNG defines. False on failure, with error().
    bool write(const std::string& path, const std::vector<std::uint8_t>& pixels,
               std::uint32_t width, std::uint32_t height);
    const std::string& error() const { return error_; }

private:
    std::string error_;
};

}  // namespace runner
