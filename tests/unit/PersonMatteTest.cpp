// The person matte on pictures of people from OpenCV's sample data: the converted model against
// an independent interpreter of the original, the alpha it gives, its steadying over time, and
// that frames after the first reuse every buffer.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <opencv2/core.hpp>

#include "runner/matte/PersonMatte.h"
#include "runner/matte/PersonSegmenter.h"
#include "runner/render/VideoReader.h"

namespace {

struct Picture {
    std::vector<std::uint8_t> pixels;  // premultiplied RGBA8, rows from the bottom
    int width = 0;
    int height = 0;
};

Picture readPicture(const std::string& name) {
    runner::VideoReader reader;
    const std::string path = std::string(PULSETRAIL_PEOPLE_PICTURES) + "/" + name;
    EXPECT_TRUE(reader.open(path)) << reader.error();
    auto frame = reader.next();
    EXPECT_TRUE(frame.has_value()) << path;
    if (!frame) return {};
    return {std::move(frame->pixels), static_cast<int>(reader.width()),
            static_cast<int>(reader.height())};
}

// The mean alpha over a box given in fractions of the picture, measured from its top left.
double meanAlpha(const Picture& picture, double left, double top, double right, double bottom) {
    double sum = 0.0;
    int count = 0;
    for (int y = static_cast<int>(top * picture.height); y < bottom * picture.height; ++y)
        for (int x = static_cast<int>(left * picture.width); x < right * picture.width; ++x) {
            const std::size_t row = static_cast<std::size_t>(picture.height - 1 - y);
            sum += picture.pixels[(row * static_cast<std::size_t>(picture.width) +
                                   static_cast<std::size_t>(x)) *
                                      4 +
                                  3];
            ++count;
        }
    return sum / count / 255.0;
}

// The model's output against the reference interpreter's on the same pictures (written by
// tests/model/tflite_reference.py before this test runs): a wrong padding, layout or operator
// moves the mask by far more than float rounding.
TEST(PersonSegmenterTest, MatchesTheReferenceInterpreterOfTheOriginalModel) {
    std::ifstream file(PULSETRAIL_PERSON_REFERENCE, std::ios::binary);
    ASSERT_TRUE(file) << PULSETRAIL_PERSON_REFERENCE;
    std::int32_t header[3] = {};
    file.read(reinterpret_cast<char*>(header), sizeof header);
    runner::PersonSegmenter segmenter;
    const int height = header[1], width = header[2];
    ASSERT_EQ(segmenter.size(), cv::Size(width, height));
    ASSERT_GT(header[0], 0);
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    for (int index = 0; index < header[0]; ++index) {
        std::vector<float> input(pixels * 3), expected(pixels);
        file.read(reinterpret_cast<char*>(input.data()),
                  static_cast<std::streamsize>(input.size() * sizeof(float)));
        file.read(reinterpret_cast<char*>(expected.data()),
                  static_cast<std::streamsize>(expected.size() * sizeof(float)));
        ASSERT_TRUE(file);
        float* planes = segmenter.input().ptr<float>();
        for (std::size_t i = 0; i < pixels; ++i)
            for (std::size_t c = 0; c < 3; ++c) planes[c * pixels + i] = input[i * 3 + c];
        const cv::Mat mask = segmenter.run();
        double worst = 0.0;
        int person = 0, background = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const float want = expected[static_cast<std::size_t>(y * width + x)];
                worst = std::max(worst, static_cast<double>(std::abs(mask.at<float>(y, x) - want)));
                person += want > 0.9f;
                background += want < 0.1f;
            }
        EXPECT_LT(worst, 1e-4) << "case " << index;
        // Both sides of the sigmoid are there, so the comparison is not of saturated values.
        EXPECT_GT(person, width * height / 20) << "case " << index;
        EXPECT_GT(background, width * height / 4) << "case " << index;
    }
}

// Boxes (left, top, right, bottom as fractions) inside a person and on the background.
TEST(PersonMatteTest, KeepsThePeopleAndClearsTheScene) {
    struct Box {
        double left, top, right, bottom;
    };
    struct Case {
        std::string picture;
        std::vector<Box> people;
        std::vector<Box> scene;
    };
    const std::vector<Case> cases = {
        // Two people playing catch in an office: the man in the patterned shirt near the camera;
        // the wall, door and floor behind.
        {"basketball1.png",
         {{0.82, 0.35, 0.92, 0.6}, {0.8, 0.1, 0.88, 0.2}},
         {{0.35, 0.1, 0.6, 0.6}, {0.3, 0.8, 0.6, 0.95}}},
        // A footballer in a kick: shirt, shorts and face; the grass and the stands behind.
        {"messi5.jpg",
         {{0.38, 0.4, 0.5, 0.6}, {0.42, 0.72, 0.54, 0.78}, {0.39, 0.25, 0.44, 0.32}},
         {{0.02, 0.85, 0.3, 0.98}, {0.75, 0.1, 0.95, 0.4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        Picture picture = readPicture(c.picture);
        ASSERT_FALSE(picture.pixels.empty());
        runner::PersonMatte matte;
        matte.apply(picture.pixels.data(), picture.width, picture.height);
        for (const Box& b : c.people)
            EXPECT_GT(meanAlpha(picture, b.left, b.top, b.right, b.bottom), 0.9)
                << b.left << "," << b.top;
        for (const Box& b : c.scene)
            EXPECT_LT(meanAlpha(picture, b.left, b.top, b.right, b.bottom), 0.05)
                << b.left << "," << b.top;
    }
}

// A person who leaves fades over several frames instead of at once, and one who comes is kept
// almost entirely from the first frame.
TEST(PersonMatteTest, ComesInQuicklyAndFadesSlowly) {
    const Picture person = readPicture("basketball1.png");
    ASSERT_FALSE(person.pixels.empty());
    Picture wall = person;
    for (std::size_t i = 0; i < wall.pixels.size(); i += 4)
        for (std::size_t c = 0; c < 3; ++c) wall.pixels[i + c] = 170;
    const auto shirt = [](const Picture& p) { return meanAlpha(p, 0.82, 0.35, 0.92, 0.6); };
    runner::PersonMatte matte;
    const auto matted = [&](const Picture& input) {
        Picture output = input;
        matte.apply(output.pixels.data(), output.width, output.height);
        return output;
    };
    EXPECT_LT(shirt(matted(wall)), 0.05);
    EXPECT_GT(shirt(matted(person)), 0.7);
    for (int frame = 0; frame < 4; ++frame) matted(person);
    const double left = shirt(matted(wall));
    EXPECT_GT(left, 0.35);
    EXPECT_LT(left, 0.8);
    for (int frame = 0; frame < 6; ++frame) matted(wall);
    EXPECT_LT(shirt(matted(wall)), 0.05);
}

// Counts the matrix buffers OpenCV allocates while it is installed.
class CountingAllocator : public cv::MatAllocator {
public:
    cv::UMatData* allocate(int dims, const int* sizes, int type, void* data, size_t* step,
                           cv::AccessFlag flags, cv::UMatUsageFlags usage) const override {
        if (data == nullptr) ++count;
        return base_->allocate(dims, sizes, type, data, step, flags, usage);
    }
    bool allocate(cv::UMatData* data, cv::AccessFlag flags,
                  cv::UMatUsageFlags usage) const override {
        return base_->allocate(data, flags, usage);
    }
    void deallocate(cv::UMatData* data) const override { base_->deallocate(data); }

    mutable std::atomic<int> count{0};

private:
    const cv::MatAllocator* base_ = cv::Mat::getStdAllocator();
};

TEST(PersonMatteTest, AllocatesNoPictureBuffersAfterTheFirstFrame) {
    const Picture person = readPicture("messi5.jpg");
    ASSERT_FALSE(person.pixels.empty());
    static CountingAllocator counting;
    cv::MatAllocator* const original = cv::Mat::getDefaultAllocator();
    cv::Mat::setDefaultAllocator(&counting);
    {
        runner::PersonMatte matte;
        Picture frame = person;
        matte.apply(frame.pixels.data(), frame.width, frame.height);
        EXPECT_GT(counting.count.load(), 0);
        const int afterFirst = counting.count.load();
        for (int index = 0; index < 3; ++index) {
            frame = person;
            matte.apply(frame.pixels.data(), frame.width, frame.height);
        }
        EXPECT_EQ(counting.count.load(), afterFirst);
    }
    cv::Mat::setDefaultAllocator(original);
}

}  // namespace
