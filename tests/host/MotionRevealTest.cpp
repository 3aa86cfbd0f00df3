// Motion reveal: where nothing moves the untouched source shows through, where the picture
// changes the effect shows. The same frames rendered without motion reveal are the effect.
#include "PluginHost.h"

namespace hosttest {
namespace {

using MotionRevealTest = PluginTest;

constexpr std::uint32_t kWidth = 96;
constexpr std::uint32_t kHeight = 16;
// Half-covering colour: the tinted echo shows under it. The right half blinks to opaque on even
// frames; the left half never changes.
constexpr Rgba kSheer = {77, 38, 13, 128};
constexpr Rgba kSolid = {153, 77, 26, 255};

Picture blinkingRightHalf(int frame) {
    Picture picture(std::size_t{kWidth} * kHeight * 4);
    for (std::uint32_t y = 0; y < kHeight; ++y) {
        for (std::uint32_t x = 0; x < kWidth; ++x) {
            const Rgba& colour = x >= kWidth / 2 && frame % 2 == 0 ? kSolid : kSheer;
            for (std::size_t c = 0; c < 4; ++c)
                picture[(std::size_t{y} * kWidth + x) * 4 + c] = colour[c];
        }
    }
    return picture;
}

// Columns [x0, x1) of a frame.
Picture columns(const Picture& picture, std::uint32_t x0, std::uint32_t x1) {
    Picture part;
    for (std::uint32_t y = 0; y < kHeight; ++y) {
        const auto row = picture.begin() + static_cast<std::ptrdiff_t>((y * kWidth) * 4);
        part.insert(part.end(), row + x0 * 4, row + x1 * 4);
    }
    return part;
}

TEST_F(MotionRevealTest, StillPartsShowTheSourceAndMovingPartsTheEffect) {
    runner::EffectSession* revealed = startSession({0, 0, kWidth, kHeight});
    runner::EffectSession* plain = startSession({0, 0, kWidth, kHeight});
    ASSERT_NE(revealed, nullptr);
    ASSERT_NE(plain, nullptr);
    for (runner::EffectSession* session : {revealed, plain}) {
        setParameter(session->instance(), "Hits", 0.0f);
        setParameter(session->instance(), "Interval", 1.0f);
        setParameter(session->instance(), "Tint", 1.0f);
    }
    setParameter(revealed->instance(), "Motion_Mode", 1.0f);
    setParameter(revealed->instance(), "Motion", 1.0f);

    // Frames 0 and 1 warm the motion history up; frames 2 and 3 count the blinking.
    Picture withReveal, without;
    for (int frame = 0; frame < 4; ++frame) {
        withReveal = render(*revealed, blinkingRightHalf(frame), frame);
        without = render(*plain, blinkingRightHalf(frame), frame);
    }
    const Picture input = blinkingRightHalf(3);

    // The trail spreads a few pixels past the blinking half; both sides keep clear of that.
    const std::uint32_t stillEnd = kWidth / 2 - 8, movingStart = kWidth / 2 + 8;
    EXPECT_TRUE(
        picturesNear(columns(input, 0, stillEnd), columns(withReveal, 0, stillEnd), stillEnd, 2));
    EXPECT_FALSE(
        picturesNear(columns(input, 0, stillEnd), columns(without, 0, stillEnd), stillEnd, 30))
        << "the effect must differ from the source for this test to mean anything";
    const std::uint32_t moving = kWidth - movingStart;
    EXPECT_TRUE(picturesNear(columns(without, movingStart, kWidth),
                             columns(withReveal, movingStart, kWidth), moving, 2));
    EXPECT_FALSE(picturesNear(columns(input, movingStart, kWidth),
                              columns(withReveal, movingStart, kWidth), moving, 30));
}

}  // namespace
}  // namespace hosttest
