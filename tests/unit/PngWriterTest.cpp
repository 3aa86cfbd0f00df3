// PNG files of read-back frames: top-down rows and straight alpha, read back with libpng.
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>

#include "runner/render/PngWriter.h"

namespace hosttest {
namespace {

// Feeds PngWriter small hand-made pixel buffers and checks both outcomes: a 2 x 2 frame decoded
// again through libpng must match byte for byte, and a failed write must return false with its
// cause in error().
TEST(PngWriterTest, WritesRowsTopDownWithStraightAlpha) {
    // 2 x 2, bottom row first: opaque red, opaque green; top row: half-covered white, clear.
    const std::vector<std::uint8_t> premultiplied = {255, 0,   0,   255, 0, 255, 0, 255,
                                                     128, 128, 128, 128, 0, 0,   0, 0};
    const auto path = std::filesystem::temp_directory_path() / "pulsetrail_png_writer_test.png";
    runner::PngWriter writer;
    ASSERT_TRUE(writer.write(path.string(), premultiplied, 2, 2)) << writer.error();

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_NE(png_image_begin_read_from_file(&image, path.c_str()), 0) << image.message;
    // The format has to be set before the buffer is sized, because PNG_IMAGE_SIZE depends on it.
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> file(PNG_IMAGE_SIZE(image));
    ASSERT_NE(png_image_finish_read(&image, nullptr, file.data(), 0, nullptr), 0) << image.message;
    std::filesystem::remove(path);
    // The two rows swap places, and white at alpha 128 becomes 128 * 255 / 128 = 255, while the
    // clear pixel stays all zero.
    const std::vector<std::uint8_t> topDownStraight = {255, 255, 255, 128, 0, 0,   0, 0,
                                                       255, 0,   0,   255, 0, 255, 0, 255};
    EXPECT_EQ(file, topDownStraight);
}

TEST(PngWriterTest, FailureIsReported) {
    runner::PngWriter writer;
    EXPECT_FALSE(
        writer.write("/nonexistent-folder/frame.png", std::vector<std::uint8_t>(16), 2, 2));
    EXPECT_NE(writer.error().find("/nonexistent-folder/frame.png"), std::string::npos);
    // 2 x 2 RGBA needs 16 bytes, so a buffer of 12 is one pixel short.
    EXPECT_FALSE(writer.write("short.png", std::vector<std::uint8_t>(12), 2, 2));
    EXPECT_NE(writer.error().find("2x2"), std::string::npos);
}

}  // namespace
}  // namespace hosttest
