// The debris simulation program against a CPU step of the same formulas: all four stage passes of
// a frame together must write the state the CPU computes, for living pieces (drag, gravity, floor,
// sides, body, ageing) and for the birth of new ones.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <set>
#include <string>
#include <utility>

#include "debris/DebrisControl.h"
#include "debris/DebrisPasses.h"
#include "tests/gl/DebrisTest.h"

namespace gltest {
namespace {

// One frame at 60 frames per second. simulate() and expected() must both step by this value, or
// the two states drift apart.
constexpr float kStep = 1.0f / 60.0f;
// An aspect other than 1, so a step that scales horizontal distances wrongly gives a different
// result from the CPU's.
constexpr float kAspect = 1.5f;
using framework::Material;
// The presets are picked for what the cases need: Solid settles and collides, Sparks reflects off
// the sides, Light passes them, and SandDust and Fragment have spawn chances at and below the cap.
constexpr Material kSolid = Material::Solid, kLight = Material::Light, kSparks = Material::Sparks,
                   kSandDust = Material::SandDust, kFragment = Material::Fragment;

// The settings that vary between cases. Inertia, step and aspect are the same for every frame and
// are written straight into simulate() and expected().
struct Frame {
    Material preset;
    // With the default of 0 no dead piece is born, so a case about one living piece has no other
    // pieces to account for.
    float amount = 0.0f;
    // Not yet scaled by the material: both simulate() and expected() multiply it by the preset's
    // collideFactor, and they must go on doing so alike.
    float collide = 1.0f;
    float ground = 1.0f;
    float seed = 1.61803f;
};

// The textures one simulation frame reads.
struct Scene {
    // Each picture serves both sides: the GPU reads its texture and the CPU step samples it
    // through sampler(), so both see the same texels.
    Picture fx, field, phys;
};

// With one colour everywhere the sampled value does not depend on the position or on filtering, so
// a difference in such a scene comes from the step itself.
Picture uniform(const Pixel& colour) {
    return Picture(CpuImage(8, 8, colour));
}

// Nothing to collide with, an opaque output, a still body.
Scene openAir() {
    return {uniform({0.5f, 0.5f, 0.5f, 1.0f}), uniform({0, 0, 0, 0}), uniform({0, 0, 0, 0})};
}

// Inside the subject everywhere; the wide blur rises to the right, so the outward normal points
// left; the body moves right.
Scene insideBody() {
    return {uniform({0.5f, 0.5f, 0.5f, 1.0f}),
            Picture(CpuImage::generate(
                32, 8,
                [](int x, int) {
                    // The third channel is the wide blur. It climbs from about 0.21 at the left
                    // texel to 0.79 at the right one, which gives the step a slope to take the
                    // normal from.
                    return Pixel{1.0f, 0.8f, 0.2f + 0.6f * (static_cast<float>(x) + 0.5f) / 32.0f,
                                 1.0f};
                })),
            uniform({0.1f, 0.0f, 0.0f, 0.0f})};
}

// Every candidate qualifies: on the outline (wide blur one half), opaque, and a fast body.
Scene spawnEverywhere() {
    return {Picture(CpuImage::generate(16, 16,
                                       [](int x, int y) {
                                           // Red holds the texel centre's u and green its v, so a
                                           // colour found in an atlas tile tells which spot of the
                                           // output it was cut from. The atlas test relies on
                                           // this.
                                           return Pixel{(static_cast<float>(x) + 0.5f) / 16.0f,
                                                        (static_cast<float>(y) + 0.5f) / 16.0f,
                                                        0.5f, 1.0f};
                                       })),
            uniform({1.0f, 0.5f, 0.5f, 1.0f}), uniform({0.3f, 0.1f, 0.0f, 0.0f})};
}

// The outline is a ring of radius 0.3 round the centre: the wide blur falls from 1 inside to 0
// outside across it, so only candidates within 0.065 of the ring pass. Opaque everywhere, and the
// body moves fast.
Scene ringOutline() {
    return {uniform({0.5f, 0.5f, 0.5f, 1.0f}),
            Picture(CpuImage::generate(64, 64,
                                       [](int x, int y) {
                                           const float r = std::hypot(
                                               (static_cast<float>(x) + 0.5f) / 64.0f - 0.5f,
                                               (static_cast<float>(y) + 0.5f) / 64.0f - 0.5f);
                                           // At r = 0.3 this is 0.5; it reaches 1 at r = 0.2 and 0
                                           // at r = 0.4. A distance of 0.065 from the ring changes
                                           // it by 5 x 0.065 = 0.325, so passing candidates have
                                           // values from 0.175 to 0.825.
                                           const float b =
                                               std::clamp(0.5f + 5.0f * (0.3f - r), 0.0f, 1.0f);
                                           // The first channel is a hard mask: it is 1 where the
                                           // blur exceeds one half, which is inside radius 0.3,
                                           // and 0 elsewhere.
                                           return Pixel{b > 0.5f ? 1.0f : 0.0f, b, b, 1.0f};
                                       })),
            uniform({0.3f, 0.1f, 0.0f, 0.0f})};
}

// Runs the same Scene and Frame through the GPU program and the CPU step, so that a test can
// compare the two. Any input changed in one of the two methods has to change in the other as well.
class DebrisSimulationTest : public DebrisTest {
protected:
    // One frame on the GPU; the written state.
    std::vector<PieceState> simulate(const Scene& scene, const Frame& frame) {
        // motionField is 0 here and useMotion is false in expected(), so neither side takes the
        // body's motion from a separate motion texture.
        debris::runSimulation(
            programs_, targets_,
            {.source = scene.fx.texture.texture(),
             .physicsField = scene.phys.texture.texture(),
             .maskField = scene.field.texture.texture(),
             .motionField = 0,
             .step = kStep,
             .amount = frame.amount,
             .inertia = 1.0f,
             .seed = frame.seed,
             .aspect = kAspect,
             .collide = frame.collide * debris::materialPreset(frame.preset).collideFactor,
             .ground = frame.ground,
             .preset = debris::materialPreset(frame.preset)},
            quad_);
        // The state is read from the written side and the targets are not flipped. Another call
        // therefore starts from the same state again; a test that wants the next frame has to call
        // targets_.Flip() itself.
        return writtenState();
    }

    // The same frame on the CPU.
    static std::vector<PieceState> expected(const std::vector<PieceState>& previous,
                                            const Scene& scene, const Frame& frame) {
        const debris::MaterialPreset& m = debris::materialPreset(frame.preset);
        // The initialisers go by position and must follow the field order of DebrisInputs. The
        // second field sampler only fills the motion slot, which the false after it switches off.
        const DebrisInputs in{scene.fx.sampler(),
                              scene.field.sampler(),
                              scene.phys.sampler(),
                              scene.field.sampler(),
                              false,
                              kStep,
                              frame.amount,
                              1.0f,
                              frame.seed,
                              kAspect,
                              frame.collide * m.collideFactor,
                              frame.ground,
                              m};
        std::vector<PieceState> next;
        // Every piece is stepped from `previous` alone, so no piece sees another's new state and
        // the order of the loop does not matter.
        for (int i = 0; i < kPieceCount; ++i)
            next.push_back(stepPiece(i, previous[static_cast<size_t>(i)], in));
        return next;
    }
};

// Compares all pieces, also the dead ones, so a pass that writes into the wrong piece's texel is
// noticed too.
void expectStatesNear(const std::vector<PieceState>& actual,
                      const std::vector<PieceState>& expected) {
    for (int i = 0; i < kPieceCount; ++i)
        for (int s = 0; s < 4; ++s) {
            const Pixel& e = expected[static_cast<size_t>(i)][s];
            const Pixel& a = actual[static_cast<size_t>(i)][s];
            // The tolerance has a fixed and a relative part: near 0 it is 2e-4, and for a stored
            // value of 11 it is 2e-4 + 2.2e-3 = 2.4e-3. Large values carry larger single-precision
            // errors, which a fixed bound alone would not allow for.
            for (int c = 0; c < 4; ++c)
                EXPECT_NEAR(a[c], e[c], 2e-4f + 2e-4f * std::fabs(e[c]))
                    << "piece " << i << ", state " << s << ", channel " << c;
        }
}

// One living piece and the event it must go through. Agreement with the CPU is not enough, since
// both could miss the event, so `shows` checks the GPU's result for it.
struct LivingCase {
    const char* name;
    // A function rather than a finished Scene: the textures are made when the case runs, not with
    // the table.
    std::function<Scene()> scene;
    Frame frame;
    PieceState piece;
    // What the case is about, on the state written for the piece.
    std::function<bool(const PieceState& before, const PieceState& after)> shows;
};

// The only living piece in these cases; all others start dead and stay so at amount 0.
constexpr int kProbe = 37;

TEST_F(DebrisSimulationTest, LivingPieceMovesAsTheCpuStep) {
    // (pos, vel), (life, grav, ang, spin), (size, sd, spawned, lifeS), (z, vz, tilt, tspd)
    const LivingCase cases[] = {
        {"drag and gravity in open air",
         openAir,
         {.preset = kSolid, .ground = 0.0f},
         {Pixel{0.5f, 0.6f, 0.3f, 0.2f},
          {0.8f, 4.9f, 0.3f, 2.0f},
          {0.02f, 11.0f, 0.0f, 1.2f},
          {0.5f, 0.3f, 0.4f, 1.0f}},
         [](const PieceState& b, const PieceState& a) {
             // Gravity takes about 4.9 / 60 = 0.08 off the upward speed, well past the 0.05 asked
             // for. Life falls by kStep / (2.2 x 1.2) = 0.0063, from 0.8 to about 0.7937, which
             // shows that the piece's own lifeS of 1.2 counts.
             return a[0][3] < b[0][3] - 0.05f && a[0][2] < b[0][2] && a[0][0] > b[0][0] &&
                    std::fabs(a[1][0] - (0.8f - kStep / (2.2f * 1.2f))) < 1e-5f;
         }},
        {"floor bounce",
         openAir,
         {.preset = kSolid},
         {Pixel{0.5f, 0.035f, 0.1f, -1.0f},
          {0.8f, 4.9f, 0.0f, 2.0f},
          {0.02f, 11.0f, 0.0f, 1.0f},
          {0.5f, 0.0f, 1.0f, 1.0f}},
         [](const PieceState&, const PieceState& a) { return a[0][1] == 0.04f && a[0][3] > 0.3f; }},
        {"settles on the floor",
         openAir,
         {.preset = kSolid},
         {Pixel{0.5f, 0.0405f, 0.1f, -0.02f},
          {0.8f, 4.9f, 0.0f, 2.0f},
          {0.02f, 11.0f, 0.0f, 1.0f},
          {0.5f, 0.0f, 1.0f, 1.0f}},
         [](const PieceState&, const PieceState& a) {
             // With gravity the speed reaches about -0.1, a fall of 0.0017 in one step, so the
             // piece passes from 0.0405 to below 0.04. The floor then sets both height and speed,
             // which is why they are compared exactly.
             return a[0][1] == 0.04f && a[0][3] == 0.0f;
         }},
        {"no floor with Ground at 0.5",
         openAir,
         {.preset = kSolid, .ground = 0.5f},
         {Pixel{0.5f, 0.035f, 0.1f, -1.0f},
          {0.8f, 4.9f, 0.0f, 2.0f},
          {0.02f, 11.0f, 0.0f, 1.0f},
          {0.5f, 0.0f, 1.0f, 1.0f}},
         [](const PieceState&, const PieceState& a) { return a[0][1] < 0.03f && a[0][3] < -1.0f; }},
        {"left side reflects",
         openAir,
         {.preset = kSparks},
         {Pixel{0.001f, 0.5f, -0.5f, 0.0f},
          {0.8f, 2.2f, 0.0f, 0.0f},
          {0.01f, 3.0f, 0.0f, 1.0f},
          {0.0f, 0.0f, 0.0f, 0.0f}},
         [](const PieceState&, const PieceState& a) { return a[0][0] == 0.0f && a[0][2] > 0.2f; }},
        {"right side reflects",
         openAir,
         {.preset = kSparks},
         {Pixel{0.999f, 0.5f, 0.5f, 0.0f},
          {0.8f, 2.2f, 0.0f, 0.0f},
          {0.01f, 3.0f, 0.0f, 1.0f},
          {0.0f, 0.0f, 0.0f, 0.0f}},
         [](const PieceState&, const PieceState& a) { return a[0][0] == 1.0f && a[0][2] < -0.2f; }},
        {"moving inwards past the side is left alone",
         openAir,
         {.preset = kSparks},
         {Pixel{-0.05f, 0.5f, 0.3f, 0.0f},
          {0.8f, 2.2f, 0.0f, 0.0f},
          {0.01f, 3.0f, 0.0f, 1.0f},
          {0.0f, 0.0f, 0.0f, 0.0f}},
         [](const PieceState&, const PieceState& a) { return a[0][0] < 0.0f && a[0][2] > 0.25f; }},
        {"Light passes the side",
         openAir,
         {.preset = kLight},
         {Pixel{0.001f, 0.5f, -0.5f, 0.0f},
          {0.8f, 0.1f, 0.0f, 0.0f},
          {0.01f, 3.0f, 0.0f, 1.0f},
          {0.0f, 0.0f, 0.0f, 0.0f}},
         [](const PieceState&, const PieceState& a) { return a[0][0] < 0.0f && a[0][2] < 0.0f; }},
        {"bounces off the moving body",
         insideBody,
         {.preset = kSolid, .ground = 0.0f},
         {Pixel{0.5f, 0.5f, 0.5f, 0.0f},
          {0.5f, 4.9f, 0.0f, 0.0f},
          {0.02f, 11.0f, 0.0f, 1.0f},
          {0.1f, 0.0f, 0.0f, 0.0f}},
         [](const PieceState& b, const PieceState& a) {
             // Faster than the body no longer: it leaves the body towards the outside (left).
             return a[0][2] * kAspect <= 0.16f * kAspect + 1e-3f && a[0][0] < b[0][0] &&
                    a[3][3] > 0.0f;
         }},
        {"a young piece does not collide",
         insideBody,
         {.preset = kSolid, .ground = 0.0f},
         {Pixel{0.5f, 0.5f, 0.5f, 0.0f},
          {0.99f, 4.9f, 0.0f, 0.0f},
          {0.02f, 11.0f, 0.0f, 1.0f},
          {0.1f, 0.0f, 0.0f, 0.0f}},
         [](const PieceState& b, const PieceState& a) {
             // The same scene and speed as in the bounce case, with life 0.99 in place of 0.5. The
             // piece keeps nearly all of its 0.5 to the right, since only drag slows it.
             return a[0][2] > 0.45f && a[0][0] > b[0][0];
         }},
        {"a piece off the body's depth does not collide",
         insideBody,
         {.preset = kSolid, .ground = 0.0f},
         {Pixel{0.5f, 0.5f, 0.5f, 0.0f},
          {0.5f, 4.9f, 0.0f, 0.0f},
          {0.02f, 11.0f, 0.0f, 1.0f},
          {0.3f, 0.0f, 0.0f, 0.0f}},
         [](const PieceState& b, const PieceState& a) {
             // Only the depth differs from the bounce case, 0.3 in place of 0.1, and that alone
             // has to let the piece pass.
             return a[0][2] > 0.45f && a[0][0] > b[0][0];
         }},
        {"ages to death",
         openAir,
         {.preset = kSolid},
         {Pixel{0.5f, 0.5f, 0.0f, 0.0f},
          {0.004f, 4.9f, 0.0f, 0.0f},
          {0.02f, 11.0f, 0.0f, 1.0f},
          {0.0f, 0.0f, 0.0f, 0.0f}},
         [](const PieceState&, const PieceState& a) { return a[1][0] == 0.0f; }},
        {"dies leaving the scene",
         openAir,
         {.preset = kSolid},
         {Pixel{0.5f, 1.34f, 0.0f, 2.0f},
          {0.9f, 4.9f, 0.0f, 0.0f},
          {0.02f, 11.0f, 0.0f, 1.0f},
          {0.0f, 0.0f, 0.0f, 0.0f}},
         [](const PieceState&, const PieceState& a) { return a[1][0] == 0.0f; }},
    };
    for (const LivingCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<PieceState> before = deadPieces();
        before[kProbe] = c.piece;
        // Both sides start from `before`: the GPU from the loaded textures, the CPU from the
        // vector handed to expected().
        loadState(before);
        const Scene scene = c.scene();
        const std::vector<PieceState> after = simulate(scene, c.frame);
        expectStatesNear(after, expected(before, scene, c.frame));
        EXPECT_TRUE(c.shows(c.piece, after[kProbe]));
    }
}

TEST_F(DebrisSimulationTest, NoPieceIsBornAtAmountZero) {
    // Every candidate point qualifies in this scene, so nothing but the amount can hold births
    // back.
    const Scene scene = spawnEverywhere();
    // Each round uses a new seed and therefore new hashes. The flip makes the state just written
    // the one the next round reads, and after the last round the one readState() returns.
    for (std::uint64_t frame = 1; frame <= 6; ++frame) {
        simulate(scene, {.preset = kSandDust, .amount = 0.0f, .seed = debris::debrisSeed(frame)});
        targets_.Flip();
    }
    for (const PieceState& piece : readState()) {
        EXPECT_EQ(piece[1][0], 0.0f);
        EXPECT_EQ(piece[2][2], 0.0f);
    }
}

// A seed with at least one piece whose chance hash lies clearly above the cap and none close to
// the cap or to `chance`.
float seedShowingTheCap(float chance) {
    // Tries the seeds of successive frames, as a running show would use them, and returns the
    // first that fits. The result is the same on every run.
    for (std::uint64_t frame = 1;; ++frame) {
        const float seed = debris::debrisSeed(frame);
        bool refused = false, clear = true;
        for (int i = 0; i < kPieceCount; ++i) {
            const float h = h21(static_cast<float>(i), seed);
            // Such a piece would be born if a chance above 1 were not capped, so its staying dead
            // proves the cap. The limit is 0.955 and not 0.95 to keep clear of rounding.
            refused |= h > 0.955f;
            // A hash almost equal to the threshold could fall on different sides of it on the GPU
            // and the CPU. The margin of 2e-3 lets the births be predicted exactly.
            clear &= std::fabs(h - 0.95f) > 2e-3f && std::fabs(h - chance) > 2e-3f;
        }
        if (refused && clear) return seed;
    }
}

TEST_F(DebrisSimulationTest, DeadPiecesAreBornWithTheSpawnChanceAndAreNotMovedThatFrame) {
    const struct {
        Material preset;
        float amount;
        // A dead piece is born when its hash for the frame's seed lies below this value.
        float chance;
    } cases[] = {
        {kSandDust, 1.0f, 0.95f},  // 0.6 x 3 capped at 0.95
        {kFragment, 0.5f, 0.3f},
    };
    const Scene scene = spawnEverywhere();
    for (const auto& c : cases) {
        SCOPED_TRACE(framework::materialNumber(c.preset));
        const Frame frame{
            .preset = c.preset, .amount = c.amount, .seed = seedShowingTheCap(c.chance)};
        // Loaded anew for each case, because the flip further down leaves the previous case's
        // pieces on the read side.
        loadState(deadPieces());
        const std::vector<PieceState> born = simulate(scene, frame);
        expectStatesNear(born, expected(deadPieces(), scene, frame));
        int count = 0, predicted = 0;
        for (int i = 0; i < kPieceCount; ++i) {
            const PieceState& piece = born[static_cast<size_t>(i)];
            const bool spawned = piece[2][2] == 1.0f;
            count += spawned;
            predicted += h21(static_cast<float>(i), frame.seed) < c.chance;
            // Life is exactly 1 at birth: a piece that was also aged in its first frame would
            // already be below it.
            EXPECT_EQ(piece[1][0], spawned ? 1.0f : 0.0f);
        }
        // All candidates qualify in this scene, so the hash alone decides and the count must match
        // exactly, not just on average.
        EXPECT_EQ(count, predicted);
        // The chosen seed has at least one hash above 0.955, so a full count would mean that the
        // cap is not applied.
        EXPECT_LT(count, kPieceCount);
        EXPECT_GT(count, 0);

        // The flag lasts one frame; from then on the piece moves.
        targets_.Flip();
        // Amount 0 keeps the remaining dead pieces from being born, so every spawned flag must be
        // 0 after this frame.
        const Frame next{.preset = c.preset, .amount = 0.0f, .seed = frame.seed + 0.61803f};
        const std::vector<PieceState> moved = simulate(scene, next);
        // The CPU step starts from the state read back from the GPU, so the differences of the
        // birth frame do not add to those of this one.
        expectStatesNear(moved, expected(born, scene, next));
        for (const PieceState& piece : moved) EXPECT_EQ(piece[2][2], 0.0f);
    }
}

TEST_F(DebrisSimulationTest, AtlasTakesTheTileOfEveryPieceBornThisFrameAndKeepsTheOthers) {
    const Scene scene = spawnEverywhere();
    const Pixel kept{0.2f, 0.4f, 0.6f, 0.8f};
    {
        // The previous atlas shows one colour everywhere.
        GLint previous = 0;
        // The clear needs the atlas bound as framebuffer; the binding found here is put back
        // afterwards so that later passes and reads are not redirected.
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
        glBindFramebuffer(GL_FRAMEBUFFER, targets_.Current().atlas.GetFBOID());
        glClearColor(kept[0], kept[1], kept[2], kept[3]);
        glClear(GL_COLOR_BUFFER_BIT);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    }
    loadState(deadPieces());
    const Frame frame{.preset = kFragment, .amount = 0.5f, .seed = seedShowingTheCap(0.3f)};
    const std::vector<PieceState> born = simulate(scene, frame);
    // Runs after simulate() and before any flip: the births it copies are those in the state just
    // written, and the result lands in the Next() atlas.
    debris::runAtlas(programs_, targets_, scene.fx.texture.texture(), kAspect, quad_);
    const std::vector<Pixel> atlas = readTarget(targets_.Next().atlas);

    constexpr int kTile = 32;
    int bornCount = 0;
    for (int i = 0; i < kPieceCount; ++i) {
        const PieceState& piece = born[static_cast<size_t>(i)];
        const bool spawned = piece[2][2] == 1.0f;
        bornCount += spawned;
        // Offsets 0 and 31 are the tile's outermost texels, where a tile shifted by one or
        // spilling into its neighbour shows first.
        for (int ty : {0, 9, 31})
            for (int tx : {0, 16, 31}) {
                // Tiles lie 12 to a row. Piece 37, for example, is in column 1 of row 3, so its
                // tile starts at texel (32, 96).
                const int x = (i % 12) * kTile + tx, y = (i / 12) * kTile + ty;
                Pixel want = kept;
                if (spawned) {
                    // Maps the texel centre to the range -1 to 1 across the tile: offset 0 gives
                    // -0.96875, 16 gives 0.03125 and 31 gives 0.96875.
                    const float lx = (static_cast<float>(tx) + 0.5f) / kTile * 2.0f - 1.0f;
                    const float ly = (static_cast<float>(ty) + 0.5f) / kTile * 2.0f - 1.0f;
                    // A tile shows the square round the birth point that reaches one piece size to
                    // each side. Size is measured in picture heights, so the horizontal part is
                    // divided by the aspect. The stored position can be used because a piece does
                    // not move in its birth frame.
                    want = scene.fx.image.sample(piece[0][0] + lx * piece[2][0] / kAspect,
                                                 piece[0][1] + ly * piece[2][0]);
                }
                // A row of the atlas is 12 x 32 = 384 texels. The tolerance is three 8-bit steps,
                // about 0.012.
                EXPECT_PIXEL_NEAR(atlas[static_cast<size_t>(y * 384 + x)], want, 3.0f / 255.0f)
                    << "piece " << i << " texel " << tx << ", " << ty;
            }
    }
    EXPECT_GT(bornCount, 0);
}

// What the births of a run of frames show: from every piece dead, each frame.
struct SpawnStatistics {
    double share = 0.0;     // births per dead piece and frame
    int neverBorn = 0;      // pieces that were not born in any frame
    double distinct = 0.0;  // distinct birth points per birth
    // A value of 1 means perfectly even births. With 8000 births the even share is 500 per sector,
    // so 400 in the emptiest one gives 0.8.
    double thinnestSector =
        0.0;  // births in the emptiest of 16 sectors of the ring, per even share
};

TEST_F(DebrisSimulationTest, BirthsStayAsRandomAfterHoursOfShow) {
    constexpr int kFrames = 300;
    constexpr int kSectors = 16;
    const Scene scene = ringOutline();
    // The read side stays all dead: every frame is a frame of births from the same state.
    loadState(deadPieces());
    const auto statisticsFrom = [&](std::uint64_t firstFrame) {
        std::array<int, kPieceCount> births{};
        std::array<int, kSectors> sectors{};
        // Two births count as one point only if both coordinates are exactly equal. Hashes that
        // lose precision with a large seed repeat points, and the set then stays smaller than the
        // number of births.
        std::set<std::pair<float, float>> points;
        int total = 0;
        for (std::uint64_t frame = firstFrame; frame < firstFrame + kFrames; ++frame) {
            const std::vector<PieceState> state = simulate(
                scene, {.preset = kFragment, .amount = 0.5f, .seed = debris::debrisSeed(frame)});
            for (int i = 0; i < kPieceCount; ++i) {
                const PieceState& piece = state[static_cast<size_t>(i)];
                if (piece[2][2] != 1.0f) continue;
                ++births[static_cast<size_t>(i)];
                ++total;
                const float x = piece[0][0], y = piece[0][1];
                points.insert({x, y});
                // The angle is taken in uv, where ringOutline() draws its circle, so the aspect
                // plays no part. Adding pi moves the range from -pi..pi to 0..2 pi.
                const double angle = std::atan2(y - 0.5, x - 0.5) + std::numbers::pi;
                // An angle of exactly 2 pi, straight to the left of the centre, would give sector
                // 16; the minimum puts it into the last one, 15.
                ++sectors[static_cast<size_t>(std::min(
                    kSectors - 1, static_cast<int>(angle / (2.0 * std::numbers::pi) * kSectors)))];
            }
        }
        SpawnStatistics s;
        s.share = static_cast<double>(total) / (kPieceCount * kFrames);
        s.neverBorn = static_cast<int>(std::count(births.begin(), births.end(), 0));
        // A run without births gives 0 here and below, which fails the checks instead of dividing
        // by zero.
        s.distinct = total > 0 ? static_cast<double>(points.size()) / total : 0.0;
        s.thinnestSector = total > 0 ? *std::min_element(sectors.begin(), sectors.end()) *
                                           static_cast<double>(kSectors) / total
                                     : 0.0;
        return s;
    };
    // Frame counters at 60 frames per second.
    const struct {
        const char* after;
        // The first frame of a run of 300, which is 5 seconds of show. 24 hours comes to 5,184,000
        // frames, far enough for precision lost in the seed to show.
        std::uint64_t frame;
    } times[] = {
        {"the start", 1},
        {"20 minutes", 20ull * 60 * 60},
        {"3 hours", 3ull * 3600 * 60},
        {"24 hours", 24ull * 3600 * 60},
    };
    for (const auto& t : times) {
        SCOPED_TRACE(t.after);
        const SpawnStatistics s = statisticsFrom(t.frame);
        // The spawn chance is 0.3; nearly every dead piece finds the ring in its 24 candidates.
        EXPECT_NEAR(s.share, 0.3, 0.03);
        // At a chance of 0.3 a piece is born about 90 times in 300 frames, so one that is never
        // born points to a hash stuck for its index, not to bad luck.
        EXPECT_EQ(s.neverBorn, 0);
        EXPECT_GT(s.distinct, 0.95) << "birth points fall on a lattice";
        EXPECT_GT(s.thinnestSector, 0.5) << "the births leave part of the outline out";
    }
}

}  // namespace
}  // namespace gltest
