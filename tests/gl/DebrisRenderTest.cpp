// The debris render program: with no living piece it passes the effect output through (made
// valid); pieces in front cover the subject, pieces behind show only where the output is not
// opaque; every material gives valid premultiplied output; the tile lists change no pixel.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "debris/DebrisPasses.h"
#include "debris/PieceLayout.h"
#include "tests/gl/DebrisTest.h"
#include "tests/gl/FieldProgram.h"

namespace gltest {
namespace {

constexpr int kWidth = 48, kHeight = 32;
constexpr float kAspect = static_cast<float>(kWidth) / kHeight;
using framework::Material;
constexpr Material kSandDust = Material::SandDust;  // round grains, lit, opaque
constexpr Material kDigital = Material::Digital;    // square pixels that flicker

class DebrisRenderTest : public DebrisTest {
protected:
    void TearDown() override {
        tiles_.Release();
        DebrisTest::TearDown();
    }
    void fillAtlas(const std::vector<Pixel>& texels) {
        glBindTexture(GL_TEXTURE_2D, targets_.Current().atlas.GetTextureID());
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, debris::DebrisSide::kAtlasWidth,
                        debris::DebrisSide::kAtlasHeight, GL_RGBA, GL_FLOAT, texels.data());
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    // Premultiplied noise in every tile.
    void fillNoisyAtlas() {
        fillAtlas(
            CpuImage::generate(
                debris::DebrisSide::kAtlasWidth, debris::DebrisSide::kAtlasHeight,
                [](int x, int y) {
                    const float a = noise(x, y, 14);
                    return Pixel{a * noise(x, y, 11), a * noise(x, y, 12), a * noise(x, y, 13), a};
                })
                .texels());
    }
    void fillAtlas(const Pixel& colour) {
        fillAtlas(uniformPicture(debris::DebrisSide::kAtlasWidth, debris::DebrisSide::kAtlasHeight,
                                 colour));
    }
    static debris::RenderInputs inputs(const Picture& fx, framework::Material material,
                                       const Target& out, float clock = 12.3f) {
        return {.source = fx.texture.texture(),
                .aspect = static_cast<float>(out.width()) / static_cast<float>(out.height()),
                .clock = clock,
                .step = 1.0f / 60.0f,
                .material = material,
                .framebuffer = out.framebuffer(),
                .viewport = {0, 0, out.width(), out.height()}};
    }
    // The tile pass, then the render pass, at debris clock `clock`.
    std::vector<Pixel> render(const Picture& fx, framework::Material material, Target& out,
                              float clock = 12.3f) {
        EXPECT_TRUE(tiles_.Ensure(out.width(), out.height()));
        debris::runTiles(programs_, targets_, tiles_, inputs(fx, material, out, clock), quad_);
        debris::runRender(programs_, targets_, tiles_, inputs(fx, material, out, clock), quad_);
        return out.read();
    }
    // The render pass with every tile listing every piece.
    std::vector<Pixel> renderWalkingEveryPiece(const Picture& fx, framework::Material material,
                                               Target& out) {
        EXPECT_TRUE(tiles_.Ensure(out.width(), out.height()));
        const framework::RenderTarget& lists = tiles_.Target();
        const float everyPiece = static_cast<float>((1 << debris::kPiecesPerChannel) - 1);
        const std::vector<Pixel> all(static_cast<size_t>(lists.GetWidth() * lists.GetHeight()),
                                     Pixel{everyPiece, everyPiece, everyPiece, everyPiece});
        glBindTexture(GL_TEXTURE_2D, lists.GetTextureID());
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, lists.GetWidth(), lists.GetHeight(), GL_RGBA,
                        GL_FLOAT, all.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        debris::runRender(programs_, targets_, tiles_, inputs(fx, material, out), quad_);
        return out.read();
    }
    // How many (tile, living piece) pairs the tile lists leave out.
    int omittedPairs(const std::vector<PieceState>& pieces) const {
        int omitted = 0;
        for (const Pixel& lists : readTarget(tiles_.Target()))
            for (int i = 0; i < kPieceCount; ++i) {
                const auto bits = static_cast<unsigned>(
                    lists[static_cast<size_t>(i / debris::kPiecesPerChannel)]);
                const bool listed = (bits >> (i % debris::kPiecesPerChannel)) & 1u;
                omitted += !listed && pieces[static_cast<size_t>(i)][1][0] > 0.0f;
            }
        return omitted;
    }

    debris::PieceTiles tiles_;
};

// A still piece of one life, phase 0 and size `size` at uv `pos` and depth `z`.
PieceState stillPiece(float x, float y, float size, float z) {
    return {Pixel{x, y, 0.0f, 0.0f}, Pixel{1.0f, 4.9f, 0.0f, 0.0f}, Pixel{size, 0.0f, 0.0f, 1.0f},
            Pixel{z, 0.0f, 0.0f, 0.0f}};
}

TEST_F(DebrisRenderTest, WithoutLivingPiecesTheOutputIsTheEffectOutputMadeValid) {
    // Arbitrary colour, also with rgb above alpha.
    const Picture fx(CpuImage::generate(kWidth, kHeight, [](int x, int y) {
        return Pixel{noise(x, y, 1), noise(x, y, 2), noise(x, y, 3), noise(x, y, 4)};
    }));
    // Dead pieces that a living one would show: on the floor (shadow) and mid-frame.
    std::vector<PieceState> pieces = deadPieces();
    pieces[2] = stillPiece(0.3f, 0.04f, 0.05f, 0.0f);
    pieces[7] = stillPiece(0.5f, 0.5f, 0.2f, -0.5f);
    pieces[2][1][0] = pieces[7][1][0] = 0.0f;
    loadState(pieces);
    fillAtlas({1.0f, 1.0f, 1.0f, 1.0f});
    Target out(kWidth, kHeight);
    const std::vector<Pixel> result = render(fx, kSandDust, out);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const Pixel f = fx.image.texel(x, y);
            const float a = f[3];
            EXPECT_PIXEL_NEAR(result[static_cast<size_t>(y * kWidth + x)],
                              (Pixel{std::min(f[0], a), std::min(f[1], a), std::min(f[2], a), a}),
                              1e-5f)
                << "at " << x << ", " << y;
        }
}

TEST_F(DebrisRenderTest, APieceInFrontCoversTheSubjectAndOneBehindShowsOnlyWhereItIsNotOpaque) {
    // Opaque red on the left half, transparent on the right; green pieces on both halves.
    const Picture fx(CpuImage::generate(kWidth, kHeight, [](int x, int) {
        return x < kWidth / 2 ? Pixel{1.0f, 0.0f, 0.0f, 1.0f} : Pixel{0.0f, 0.0f, 0.0f, 0.0f};
    }));
    fillAtlas({0.0f, 1.0f, 0.0f, 1.0f});
    const struct {
        const char* name;
        float z;
        bool inFront;
    } cases[] = {
        {"in front", -0.5f, true}, {"at the subject", 0.0f, false}, {"just behind", -0.05f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<PieceState> pieces = deadPieces();
        pieces[3] = stillPiece(0.25f, 0.5f, 0.08f, c.z);
        pieces[4] = stillPiece(0.75f, 0.5f, 0.08f, c.z);
        loadState(pieces);
        Target out(kWidth, kHeight);
        const std::vector<Pixel> result = render(fx, kSandDust, out);
        // Coverage at the centre of a still grain: the depth blur alone thins it.
        const float coverage = 1.0f - 0.35f * std::min(0.35f * std::fabs(c.z), 0.6f);
        const float persp = 2.0f / std::max(2.0f + c.z, 0.35f);
        for (const float x : {0.25f, 0.75f}) {
            // The pixel under the piece's projected centre.
            const float cx = (0.5f * kAspect + (x * kAspect - 0.5f * kAspect) * persp) / kAspect;
            const int px = static_cast<int>(cx * kWidth), py = kHeight / 2;
            const Pixel& o = result[static_cast<size_t>(py * kWidth + px)];
            const bool opaque = px < kWidth / 2;
            SCOPED_TRACE(opaque ? "over the opaque subject" : "over transparent output");
            if (opaque && !c.inFront) {
                EXPECT_PIXEL_NEAR(o, (Pixel{1.0f, 0.0f, 0.0f, 1.0f}), 1e-6f);
            } else if (opaque) {
                // Only what the piece leaves uncovered of the red subject shows.
                EXPECT_NEAR(o[0], 1.0f - coverage, 1e-4f);
                EXPECT_NEAR(o[3], 1.0f, 1e-6f);
                EXPECT_GT(o[1], 0.1f);
            } else {
                EXPECT_NEAR(o[3], coverage, 1e-4f);
                EXPECT_NEAR(o[0], 0.0f, 1e-6f);
                EXPECT_GT(o[1], 0.1f);
            }
        }
    }
}

TEST_F(DebrisRenderTest, EveryMaterialGivesValidPremultipliedOutput) {
    constexpr int kAlive = 24;
    const Picture fx(CpuImage::generate(kWidth, kHeight, [](int x, int y) {
        const float a = noise(x, y, 4);
        return Pixel{a * noise(x, y, 1), a * noise(x, y, 2), a * noise(x, y, 3), a};
    }));
    fillNoisyAtlas();
    for (int number = 0; number < framework::kMaterialCount; ++number) {
        SCOPED_TRACE(number);
        const framework::Material material = framework::materialFromNumber(number);
        const debris::MaterialPreset& m = debris::materialPreset(material);
        std::vector<PieceState> pieces = deadPieces();
        for (int i = 0; i < kAlive; ++i) {
            auto r = [&](int salt) { return noise(i, number, salt); };
            // Every third piece lies near the floor, so its shadow and floor light show too.
            const float y = i % 3 == 0 ? 0.03f + 0.05f * r(1) : 0.1f + 0.8f * r(1);
            pieces[static_cast<size_t>(i * 4 % kPieceCount)] = {
                Pixel{0.05f + 0.9f * r(0), y, 2.0f * r(2) - 1.0f, 2.0f * r(3) - 1.0f},
                Pixel{0.02f + 0.98f * r(4), m.g, 6.28f * r(5), 4.0f * r(6) - 2.0f},
                Pixel{m.sizeMin + (2.0f * m.sizeMax - m.sizeMin) * r(7), 97.0f * r(8), 0.0f, 1.0f},
                Pixel{3.0f * r(9) - 1.0f, 0.0f, 6.28f * r(10), 0.0f}};
        }
        loadState(pieces);
        Target out(kWidth, kHeight);
        const std::vector<Pixel> result = render(fx, material, out);
        int changed = 0;
        for (size_t p = 0; p < result.size(); ++p) {
            const Pixel& o = result[p];
            const Pixel& f = fx.image.texels()[p];
            for (float v : o) ASSERT_TRUE(std::isfinite(v)) << "pixel " << p;
            EXPECT_GE(o[3], 0.0f);
            EXPECT_LE(o[3], 1.0f);
            for (int c = 0; c < 3; ++c) {
                EXPECT_GE(o[c], 0.0f) << "pixel " << p;
                EXPECT_LE(o[c], o[3]) << "pixel " << p;
            }
            changed += !pixelNear(o, f, 1e-3f);
        }
        EXPECT_GT(changed, 10) << "the pieces must show";
    }
}

TEST_F(DebrisRenderTest, TheTileListsLeaveEveryPixelAsAWalkOfEveryPieceWould) {
    // Not a whole number of tiles, so the last column and row of tiles are partial.
    constexpr int kW = 200, kH = 120;
    const Picture fx(CpuImage::generate(kW, kH, [](int x, int y) {
        const float a = noise(x, y, 4) > 0.5f ? 1.0f : noise(x, y, 5);
        return Pixel{a * noise(x, y, 1), a * noise(x, y, 2), a * noise(x, y, 3), a};
    }));
    fillNoisyAtlas();
    for (int number = 0; number < framework::kMaterialCount; ++number) {
        SCOPED_TRACE(number);
        const framework::Material material = framework::materialFromNumber(number);
        const debris::MaterialPreset& m = debris::materialPreset(material);
        // Every piece but a few dead ones lives: big and small, fast and still, in front and far
        // behind, on the floor (shadows and floor light), near and beyond the frame's edges, and
        // at the end of life (the soft blob).
        std::vector<PieceState> pieces(kPieceCount);
        for (int i = 0; i < kPieceCount; ++i) {
            auto r = [&](int salt) { return noise(i, number, salt + 20); };
            const float y = i % 3 == 0 ? 0.02f + 0.2f * r(1) : -0.1f + 1.2f * r(1);
            const float speed = i % 4 == 0 ? 0.0f : 3.0f * r(2);
            const float life = i % 11 == 5 ? 0.0f : (i % 5 == 0 ? 0.3f * r(4) : r(4));
            pieces[static_cast<size_t>(i)] = {
                Pixel{-0.1f + 1.2f * r(0), y, speed * (2.0f * r(3) - 1.0f),
                      speed * (2.0f * r(11) - 1.0f)},
                Pixel{life, m.g, 6.28f * r(5), 4.0f * r(6) - 2.0f},
                Pixel{m.sizeMin + (3.0f * m.sizeMax - m.sizeMin) * r(7), 97.0f * r(8), 0.0f, 1.0f},
                Pixel{3.0f * r(9) - 1.2f, 0.0f, 6.28f * r(10), 0.0f}};
        }
        loadState(pieces);
        Target out(kW, kH);
        const std::vector<Pixel> listed = render(fx, material, out);
        EXPECT_GT(omittedPairs(pieces), 0) << "the lists must leave pieces out";
        const std::vector<Pixel> walked = renderWalkingEveryPiece(fx, material, out);
        int changed = 0, differing = 0;
        for (size_t p = 0; p < listed.size(); ++p) {
            differing += std::memcmp(&listed[p], &walked[p], sizeof(Pixel)) != 0;
            changed += !pixelNear(walked[p], fx.image.texels()[p], 1e-3f);
        }
        EXPECT_EQ(differing, 0) << "pixels differ from the walk of every piece";
        EXPECT_GT(changed, kW * kH / 100) << "the pieces must show";
    }
}

TEST_F(DebrisRenderTest, DigitalPixelsFlickerAsAtTheStartAfterHoursOfShow) {
    // One still piece at the centre of each pixel of a 12 x 8 picture over transparent output, so
    // that each pixel's alpha tells whether its piece shows.
    constexpr int kColumns = 12, kRows = 8;
    constexpr int kSlots = 120;  // 8 seconds of 1/15-second slots
    std::vector<PieceState> pieces(kPieceCount);
    for (int i = 0; i < kPieceCount; ++i)
        pieces[static_cast<size_t>(i)] =
            stillPiece((static_cast<float>(i % kColumns) + 0.5f) / kColumns,
                       (static_cast<float>(i / kColumns) + 0.5f) / kRows, 0.04f, 0.0f);
    loadState(pieces);
    fillAtlas({1.0f, 1.0f, 1.0f, 1.0f});
    const Picture fx(CpuImage(kColumns, kRows));
    Target out(kColumns, kRows);
    // Host times; the debris clock goes round every 4096 seconds.
    for (const double hostTime : {0.0, 20.0 * 60.0, 3.0 * 3600.0, 24.0 * 3600.0}) {
        SCOPED_TRACE(hostTime);
        const double start = std::fmod(hostTime, 4096.0);
        std::vector<int> hidden(kPieceCount, 0);
        int changes = 0;
        std::vector<bool> before;
        for (int slot = 0; slot < kSlots; ++slot) {
            const auto clock = static_cast<float>(start + (slot + 0.5) / 15.0);
            const std::vector<Pixel> result = render(fx, kDigital, out, clock);
            std::vector<bool> shown;
            for (int i = 0; i < kPieceCount; ++i) {
                shown.push_back(result[static_cast<size_t>(i)][3] > 0.5f);
                hidden[static_cast<size_t>(i)] += !shown.back();
                if (!before.empty()) changes += shown.back() != before[static_cast<size_t>(i)];
            }
            before = shown;
        }
        int total = 0;
        for (const int h : hidden) total += h;
        // About 18% of the slots hide a piece; every piece blinks and shows; a blink lasts a slot
        // or so, so the picture changes for about a third of the pieces from slot to slot.
        EXPECT_NEAR(static_cast<double>(total) / (kPieceCount * kSlots), 0.18, 0.04);
        EXPECT_EQ(std::count(hidden.begin(), hidden.end(), 0), 0) << "pieces that never blink";
        EXPECT_EQ(std::count(hidden.begin(), hidden.end(), kSlots), 0) << "pieces never shown";
        EXPECT_GT(static_cast<double>(changes) / (kSlots - 1), 10.0) << "the flicker froze";
    }
}

}  // namespace
}  // namespace gltest
