// The reader and writer threads of the renderer: order kept, a failure on the thread reported
// with its message, and an early stop that does not wait for the end of the input.
#include <gtest/gtest.h>

#include <limits>

#include "runner/render/ThreadedSink.h"
#include "runner/render/ThreadedSource.h"

namespace {

constexpr std::size_t kDepth = 2;

// Pictures of one byte holding their index; after `count` of them the end, or an error.
class CountingSource : public runner::FrameSource {
public:
    CountingSource(int count, std::string failure) : count_(count), failure_(std::move(failure)) {}
    std::optional<runner::SourceFrame> next() override {
        if (given_ == count_) {
            error_ = failure_;
            return std::nullopt;
        }
        const double seconds = given_ / 25.0;
        return runner::SourceFrame{{static_cast<std::uint8_t>(given_++)}, seconds, {}};
    }
    double framesPerSecond() const override { return 25.0; }
    int frameCount() const override { return count_; }

private:
    int count_;
    std::string failure_;
    int given_ = 0;
};

struct SinkLog {
    std::vector<int> numbers;
    std::vector<std::uint8_t> firstBytes;
    std::vector<double> seconds;
    bool finished = false;
};

// Records what it is given; the write of picture `failAt` (counting from 1) fails.
class RecordingSink : public runner::FrameSink {
public:
    RecordingSink(SinkLog& log, int failAt) : log_(log), failAt_(failAt) {}
    bool open() override { return true; }
    bool write(std::vector<std::uint8_t> picture, int number, double seconds) override {
        if (number == failAt_) {
            error_ = "disk full";
            return false;
        }
        log_.numbers.push_back(number);
        log_.firstBytes.push_back(picture.at(0));
        log_.seconds.push_back(seconds);
        return true;
    }
    bool finish() override {
        log_.finished = true;
        return true;
    }
    std::string target() const override { return "log"; }

private:
    SinkLog& log_;
    int failAt_;
};

TEST(ThreadedFramesTest, SourceHandsOutEveryPictureInOrderThenItsEndOrError) {
    for (const std::string failure : {"", "cannot decode \"clip.mov\": broken"}) {
        runner::ThreadedSource source(std::make_unique<CountingSource>(7, failure), kDepth);
        EXPECT_EQ(source.frameCount(), 7);
        EXPECT_DOUBLE_EQ(source.framesPerSecond(), 25.0);
        for (int i = 0; i < 7; ++i) {
            const auto picture = source.next();
            ASSERT_TRUE(picture) << i;
            EXPECT_EQ(picture->pixels.at(0), i);
            EXPECT_DOUBLE_EQ(picture->seconds.value(), i / 25.0);
        }
        EXPECT_FALSE(source.next());
        EXPECT_EQ(source.error(), failure);
    }
}

TEST(ThreadedFramesTest, SinkWritesInOrderAndReportsTheWritersFailure) {
    constexpr int kPictures = 9;
    for (const int failAt : {0, 4}) {
        SinkLog log;
        runner::ThreadedSink sink(std::make_unique<RecordingSink>(log, failAt), kDepth);
        ASSERT_TRUE(sink.open());
        bool accepted = true;
        for (int number = 1; number <= kPictures && accepted; ++number)
            accepted = sink.write({static_cast<std::uint8_t>(number * 2)}, number, number / 25.0);
        // A failure shows at a later write or, at the latest, at finish().
        if (accepted) accepted = sink.finish();
        if (failAt == 0) {
            EXPECT_TRUE(accepted);
            EXPECT_TRUE(log.finished);
            ASSERT_EQ(log.numbers.size(), std::size_t{kPictures});
        } else {
            EXPECT_FALSE(accepted);
            EXPECT_EQ(sink.error(), "disk full");
            EXPECT_FALSE(log.finished);
            ASSERT_EQ(log.numbers.size(), std::size_t(failAt - 1));
        }
        for (std::size_t i = 0; i < log.numbers.size(); ++i) {
            EXPECT_EQ(log.numbers[i], static_cast<int>(i) + 1);
            EXPECT_EQ(log.firstBytes[i], 2 * (i + 1));
            EXPECT_DOUBLE_EQ(log.seconds[i], static_cast<double>(i + 1) / 25.0);
        }
    }
}

TEST(ThreadedFramesTest, StoppingEarlyNeitherWaitsForTheInputNorFinishesTheOutput) {
    SinkLog log;
    {
        runner::ThreadedSource endless(
            std::make_unique<CountingSource>(std::numeric_limits<int>::max(), ""), kDepth);
        runner::ThreadedSink sink(std::make_unique<RecordingSink>(log, 0), kDepth);
        ASSERT_TRUE(sink.open());
        for (int number = 1; number <= 3; ++number) {
            auto picture = endless.next();
            ASSERT_TRUE(picture);
            ASSERT_TRUE(sink.write(std::move(picture->pixels), number, 0.0));
        }
        // Both threads are still busy or waiting here; leaving the scope must stop them.
    }
    EXPECT_FALSE(log.finished);
    EXPECT_LE(log.numbers.size(), 3u);
}

}  // namespace
