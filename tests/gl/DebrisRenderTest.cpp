// The debris render: with no living piece it passes the effect output through (made valid); pieces
// in front cover the subject, pieces behind show only where the output is not opaque; later
// pieces lie over earlier ones and the darkest floor shadow wins; every material gives valid
// premultiplied output; drawing each piece over its own footprint changes no pixel against
// drawing every piece everywhere.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "debris/DebrisPasses.h"
#include "debris/PieceLayers.h"
#include "debris/PieceLayout.h"
#include "tests/gl/DebrisTest.h"
#include "tests/gl/FieldProgram.h"

namespace gltest {
namespace {

constexpr int kWidth = 48, kHeight = 32;
constexpr float kAspect = static_cast<float>(kWidth) / kHeight;
// The piece layers hold half floats: a value near 1 keeps 11 bits, and each blend of a piece
// rounds once more, so a blended result is good to about 1e-3 (a quarter of one 8-bit step).
constexpr float kLayerPrecision = 1e-3f;
using framework::Material;
constexpr Material kSandDust = Material::SandDust;  // round grains, lit, opaque
constexpr Material kDigital = Material::Digital;    // square pixels that flicker

class DebrisRenderTest : public DebrisTest {
protected:
    void TearDown() override {
        layers_.Release();
        everywhere_.Free();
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
    // The render at debris clock `clock`, with the piece programs of `programs`.
    std::vector<Pixel> render(const Picture& fx, framework::Material preset, Target& out,
                              float clock = 12.3f) {
        return render(programs_, fx, preset, out, clock);
    }
    std::vector<Pixel> render(debris::DebrisPrograms& programs, const Picture& fx,
                              framework::Material preset, Target& out, float clock = 12.3f) {
        EXPECT_TRUE(layers_.Ensure(out.width(), out.height()));
        debris::runRender(programs, targets_, layers_, inputs(fx, preset, out, clock), quad_);
        return out.read();
    }
    // The render with every piece's quads over the whole output.
    std::vector<Pixel> renderEverywhere(const Picture& fx, framework::Material preset,
                                        Target& out) {
        debris::DebrisPrograms::Texts texts = debris::DebrisPrograms::FixedTexts();
        std::string everywhere(texts.pieceQuad);
        const std::size_t main = everywhere.find("void main()");
        EXPECT_NE(main, std::string::npos);
        everywhere.replace(main, std::string_view("void main()").size(), "void footprintMain()");
        everywhere += kQuadsEverywhere;
        texts.pieceQuad = everywhere;
        EXPECT_TRUE(everywhere_.Ensure(preset, texts));
        return render(everywhere_, fx, preset, out);
    }

    // Both quads of every piece, the piece's and its shadow's, handing over what the footprint
    // quads hand over, but over the whole output.
    static constexpr std::string_view kQuadsEverywhere = R"(
void main() {
    footprintMain();
    int v = min(gl_VertexID, 3);
    vec2 corner = vec2(float(v & 1), float(v >> 1));
    gl_Position = vec4(2.0 * corner - 1.0, 0.0, 1.0);
}
)";

    debris::PieceLayers layers_;
    debris::DebrisPrograms everywhere_;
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
                EXPECT_NEAR(o[0], 1.0f - coverage, kLayerPrecision);
                EXPECT_NEAR(o[3], 1.0f, 1e-6f);
                EXPECT_GT(o[1], 0.1f);
            } else {
                EXPECT_NEAR(o[3], coverage, kLayerPrecision);
                EXPECT_NEAR(o[0], 0.0f, 1e-6f);
                EXPECT_GT(o[1], 0.1f);
            }
        }
    }
}

// A still, unturned round grain of phase 0 whose picture is `colour`, over transparent output:
// what it adds at output uv (u, v), premultiplied; and its floor shadow there.
struct Grain {
    int index;
    float x, y, size, z;
    Pixel colour;

    float persp() const { return 2.0f / std::max(2.0f + z, 0.35f); }
    std::array<float, 2> centre() const {
        const float cx = 0.5f * kAspect, cy = 0.5f;
        return {cx + (x * kAspect - cx) * persp(), cy + (y - cy) * persp()};
    }
    Pixel at(float u, float v) const {
        const auto [cx, cy] = centre();
        const float r = std::hypot(u * kAspect - cx, v - cy) / (size * persp());
        const float dof = std::min(0.35f * std::fabs(z), 0.6f);
        const float m = (1.0f - smoothstep(0.7f, 1.0f, r)) * (1.0f - 0.35f * dof);
        if (m <= 0.001f) return {};
        // Lit by the key light from the front, then dimmed by its phase.
        const float shade =
            (0.8f + 0.4f * h21(static_cast<float>(index), 3.0f)) * (0.34f + 0.8f * 0.6202f) * 0.72f;
        return {std::min(colour[0] * shade, 0.72f) * m, std::min(colour[1] * shade, 0.72f) * m,
                std::min(colour[2] * shade, 0.72f) * m, m};
    }
    float shadow(float u, float v) const {
        const float height = y - 0.03f;
        if (height >= 0.2f || v >= 0.08f) return 0.0f;
        const float sz = size * persp();
        const float sx = u * kAspect - centre()[0], sy = 5.0f * (v - 0.03f);
        return std::exp(-(sx * sx + sy * sy) / std::max(2.0f * sz * sz, 1e-6f)) *
               std::exp(-12.0f * std::max(height, 0.0f)) * 0.5f;
    }
    static float smoothstep(float e0, float e1, float x) {
        const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
        return t * t * (3.0f - 2.0f * t);
    }
};

Pixel over(const Pixel& top, const Pixel& below) {
    Pixel o;
    for (int c = 0; c < 4; ++c) o[c] = top[c] + below[c] * (1.0f - top[3]);
    return o;
}

TEST_F(DebrisRenderTest, LaterPiecesLieOverEarlierOnesAndTheDarkestFloorShadowWins) {
    // Overlapping pairs behind the subject's plane (left) and in front of it (right), each pair's
    // later piece not the one to its right; all low enough to cast floor shadows that overlap.
    const Grain grains[] = {
        {2, 0.72f, 0.15f, 0.1f, -0.5f, {0.0f, 0.0f, 1.0f, 1.0f}},
        {3, 0.40f, 0.18f, 0.12f, 0.0f, {1.0f, 0.0f, 0.0f, 1.0f}},
        {5, 0.33f, 0.2f, 0.12f, 0.0f, {0.0f, 1.0f, 0.0f, 1.0f}},
        {7, 0.64f, 0.19f, 0.1f, -0.5f, {1.0f, 1.0f, 1.0f, 1.0f}},
        {9, 0.22f, 0.16f, 0.05f, 0.0f, {1.0f, 0.0f, 1.0f, 1.0f}},
    };
    std::vector<PieceState> pieces = deadPieces();
    for (const Grain& g : grains)
        pieces[static_cast<size_t>(g.index)] = stillPiece(g.x, g.y, g.size, g.z);
    loadState(pieces);
    // Each piece's tile of the atlas in its colour.
    constexpr int kTile = debris::DebrisSide::kAtlasTilePixels;
    fillAtlas(CpuImage::generate(debris::DebrisSide::kAtlasWidth, debris::DebrisSide::kAtlasHeight,
                                 [&](int x, int y) {
                                     const int i = y / kTile * debris::kAtlasColumns + x / kTile;
                                     for (const Grain& g : grains)
                                         if (g.index == i) return g.colour;
                                     return Pixel{};
                                 })
                  .texels());
    const Picture fx(CpuImage(kWidth, kHeight));
    Target out(kWidth, kHeight);
    const std::vector<Pixel> result = render(fx, kSandDust, out);
    int layered = 0, shadowed = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / kWidth;
            const float v = (static_cast<float>(y) + 0.5f) / kHeight;
            Pixel front{}, back{};
            float shadow = 0.0f;
            int covering = 0;
            for (const Grain& g : grains) {  // in piece order
                const Pixel c = g.at(u, v);
                covering += c[3] > 0.0f;
                (g.z < -0.05f ? front : back) = over(c, g.z < -0.05f ? front : back);
                shadow = std::max(shadow, g.shadow(u, v));
            }
            const Pixel expected = over(front, over(back, {0.0f, 0.0f, 0.0f, shadow}));
            layered += covering > 1;
            shadowed += shadow > 0.01f;
            EXPECT_PIXEL_NEAR(result[static_cast<size_t>(y * kWidth + x)], expected,
                              kLayerPrecision)
                << "at " << x << ", " << y;
        }
    EXPECT_GT(layered, 20) << "the pieces must overlap";
    EXPECT_GT(shadowed, 20) << "the shadows must show";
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

TEST_F(DebrisRenderTest, FootprintQuadsLeaveEveryPixelAsQuadsOverEverythingWould) {
    // Larger than the other tests' output, so that most quads cover only part of it.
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
        const std::vector<Pixel> footprints = render(fx, material, out);
        const std::vector<Pixel> everywhere = renderEverywhere(fx, material, out);
        int changed = 0, differing = 0;
        for (size_t p = 0; p < footprints.size(); ++p) {
            differing += std::memcmp(&footprints[p], &everywhere[p], sizeof(Pixel)) != 0;
            changed += !pixelNear(everywhere[p], fx.image.texels()[p], 1e-3f);
        }
        EXPECT_EQ(differing, 0) << "pixels differ from quads over everything";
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
