#include "runner/render/PngWriter.h"

#include <png.h>

#include "runner/host/PictureRows.h"

namespace runner {

bool PngWriter::write(const std::string& path, const std::vector<std::uint8_t>& pixels,
                      std::uint32_t width, std::uint32_t height) {
    if (pixels.size() != std::size_t{width} * height * 4 || width == 0 || height == 0) {
        error_ = "cannot write \"" + path + "\": the picture is not " + std::to_string(width) +
                 "x" + std::to_string(height) + " RGBA8";
        return false;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGBA;
    // A negative row stride makes libpng start at the last row, which turns GL's bottom-up rows
    // into the file's top-down order.
    const auto stride = -static_cast<png_int_32>(width * 4);
    const std::vector<std::uint8_t> straight = straightAlpha(pixels);
    if (png_image_write_to_file(&image, path.c_str(), 0, straight.data(), stride, nullptr) == 0) {
        error_ = "cannot write \"" + path + "\": " + image.message;
        png_image_free(&image);
        return false;
    }
    error_.clear();
    return true;
}

}  // namespace runner
