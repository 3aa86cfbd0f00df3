// Generic inertia on a rigid card: a textured card that encodes its own texel coordinates moves
// over transparency, stops, moves back and stops again. Every opaque output pixel tells which
// texel the effect sampled there, so the test sees whether neighbouring pixels still sample
// neighbouring texels (no tear, no fold) and how far the card as a whole lags and overshoots.
#include <cmath>
#include <cstdio>
#include <optional>

#include "PluginHost.h"

namespace hosttest {
namespace {

constexpr std::uint32_t kWidth = 320;
constexpr std::uint32_t kHeight = 180;
constexpr int kCard = 100;
constexpr int kCardY = 40;
// Coordinates are stored as kBase + kStep * texel in red (x) and green (y).
constexpr int kBase = 20;
constexpr int kStep = 2;
constexpr int kSettleFrames = 30;  // one second at the test's 30 frames a second

struct Leg {
    int frames;
    int speed;  // pixels a frame, + to the right
};
// Still while the fields warm up, 4 px a frame right, a stop, 7 px a frame back, a stop.
constexpr Leg kLegs[] = {{6, 0}, {22, 4}, {kSettleFrames + 6, 0}, {12, -7}, {kSettleFrames + 6, 0}};

// Blocky grain in blue, so the motion estimate has texture to follow.
std::uint8_t grain(int x, int y) {
    std::uint32_t h = static_cast<std::uint32_t>(x / 4) * 73856093u ^
                      static_cast<std::uint32_t>(y / 4) * 19349663u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<std::uint8_t>(40 + (h >> 24) % 180);
}

Picture cardAt(int cardX) {
    Picture picture(std::size_t{kWidth} * kHeight * 4, 0);
    for (int ty = 0; ty < kCard; ++ty) {
        for (int tx = 0; tx < kCard; ++tx) {
            std::uint8_t* p =
                &picture[(static_cast<std::size_t>(kCardY + ty) * kWidth + (cardX + tx)) * 4];
            p[0] = static_cast<std::uint8_t>(kBase + kStep * tx);
            p[1] = static_cast<std::uint8_t>(kBase + kStep * ty);
            p[2] = grain(tx, ty);
            p[3] = 255;
        }
    }
    return picture;
}

// The card texel an output pixel shows, when it is opaque and clear of the card's rim, where
// coverage and the trail mix in.
std::optional<std::array<double, 2>> texelAt(const Picture& out, int x, int y) {
    const std::uint8_t* p = &out[(static_cast<std::size_t>(y) * kWidth + x) * 4];
    if (p[3] != 255) return std::nullopt;
    const double tx = (p[0] - kBase) / double{kStep}, ty = (p[1] - kBase) / double{kStep};
    if (tx < 2 || ty < 2 || tx > kCard - 3 || ty > kCard - 3) return std::nullopt;
    return std::array<double, 2>{tx, ty};
}

struct FrameFigures {
    long pairs = 0;
    long torn = 0;
    std::optional<double> shift;  // mean horizontal shift of the card in pixels, + to the right
};

// A pair is torn when its texels are more than 3 apart or out of order.
FrameFigures measure(const Picture& out, int cardX) {
    FrameFigures f;
    double shiftSum = 0;
    long opaque = 0;
    for (int y = 0; y < static_cast<int>(kHeight); ++y) {
        for (int x = 0; x < static_cast<int>(kWidth); ++x) {
            const auto here = texelAt(out, x, y);
            if (!here) continue;
            shiftSum += x - (cardX + (*here)[0]);
            ++opaque;
            for (const int axis : {0, 1}) {
                const int nx = x + (axis == 0), ny = y + (axis == 1);
                if (nx >= static_cast<int>(kWidth) || ny >= static_cast<int>(kHeight)) continue;
                const auto next = texelAt(out, nx, ny);
                if (!next) continue;
                const double along = (*next)[axis] - (*here)[axis];
                const double across = (*next)[1 - axis] - (*here)[1 - axis];
                ++f.pairs;
                if (along < 0 || along > 3 || std::abs(across) > 3) ++f.torn;
            }
        }
    }
    if (opaque > kCard * kCard / 2) f.shift = shiftSum / static_cast<double>(opaque);
    return f;
}

struct CardFigures {
    double tornShare = 0;   // of all neighbouring pairs over the whole run
    double meanLag = 0;     // pixels behind the card while it moves
    double overshoot = 0;   // largest distance past the card after a stop, pixels
    double settledEnd = 0;  // largest shift from one second after a stop to the next leg
    bool complete = true;   // every frame showed the card
};

struct CardCase {
    float inertia;
    // Figures of the nine-tap inertia this replaced, which folded the card: lag and overshoot
    // stay within 0.6 to 1.5 times these.
    double formerLag;
    double formerOvershoot;
    // Largest shift left a second after a stop (0.81 px before at Inertia 2, where the body
    // velocity inside the card faded too slowly and held the spring drawn).
    double settled;
};

class InertiaCardTest : public PluginTest, public ::testing::WithParamInterface<CardCase> {
protected:
    CardFigures run(float inertia) {
        runner::EffectSession* session = startSession({0, 0, kWidth, kHeight});
        CardFigures figures;
        if (session == nullptr) return figures;
        setParameter(session->instance(), "Hits", 0.0f);
        setParameter(session->instance(), "Tint", 0.0f);
        setParameter(session->instance(), "Inertia", inertia);
        int cardX = 40, frame = 0, lastSpeed = 0;
        long pairs = 0, torn = 0, movingFrames = 0;
        double lagSum = 0;
        for (const Leg& leg : kLegs) {
            for (int i = 0; i < leg.frames; ++i, ++frame) {
                cardX += leg.speed;
                const FrameFigures f = measure(render(*session, cardAt(cardX), frame), cardX);
                pairs += f.pairs;
                torn += f.torn;
                if (!f.shift) {
                    figures.complete = false;
                    continue;
                }
                if (leg.speed != 0) {
                    lagSum += -*f.shift * (leg.speed > 0 ? 1 : -1);
                    ++movingFrames;
                } else if (lastSpeed != 0) {
                    const double past = *f.shift * (lastSpeed > 0 ? 1 : -1);
                    figures.overshoot = std::max(figures.overshoot, past);
                    if (i >= kSettleFrames)
                        figures.settledEnd = std::max(figures.settledEnd, std::abs(*f.shift));
                }
            }
            if (leg.speed != 0) lastSpeed = leg.speed;
        }
        figures.tornShare =
            pairs > 0 ? static_cast<double>(torn) / static_cast<double>(pairs) : 1.0;
        figures.meanLag = movingFrames > 0 ? lagSum / static_cast<double>(movingFrames) : 0.0;
        std::printf(
            "Inertia %.1f: torn %.2f %%, mean lag %.2f px, overshoot %.2f px, after %d "
            "frames still %.2f px\n",
            inertia, 100.0 * figures.tornShare, figures.meanLag, figures.overshoot, kSettleFrames,
            figures.settledEnd);
        return figures;
    }
};

TEST_P(InertiaCardTest, CardLagsAndOvershootsWithoutTearing) {
    const CardCase& c = GetParam();
    const CardFigures f = run(c.inertia);
    EXPECT_TRUE(f.complete);
    EXPECT_LT(f.tornShare, 0.001);
    EXPECT_GE(f.meanLag, 0.6 * c.formerLag);
    EXPECT_LE(f.meanLag, 1.5 * c.formerLag);
    EXPECT_GE(f.overshoot, 0.6 * c.formerOvershoot);
    EXPECT_LE(f.overshoot, 1.5 * c.formerOvershoot);
    EXPECT_LT(f.settledEnd, c.settled);
}

INSTANTIATE_TEST_SUITE_P(Inertia, InertiaCardTest,
                         ::testing::Values(CardCase{0.0f, 0.0, 0.0, 0.5},
                                           CardCase{1.0f, 0.37, 1.51, 0.5},
                                           CardCase{2.0f, 1.32, 4.67, 0.5}));

}  // namespace
}  // namespace hosttest
