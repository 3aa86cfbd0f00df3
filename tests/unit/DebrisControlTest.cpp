// The CPU side of debris: the material presets, the Material option mapping, the gating of a
// frame and the debris clock and seed.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "debris/DebrisControl.h"
#include "debris/MaterialPresets.h"

namespace debris {
namespace {

constexpr Material kAutoLight = Material::Light;  // this effect's automatic material

// Builds settings in which only the material and the amount vary. Collide, Ground and inertia stay
// at 1, so a resolved collide value shows the material's own factor and nothing else. The material
// is passed as the raw float of the option, so each call also goes through the rounding of the
// option value.
DebrisSettings settingsFor(float material, float amount = 0.5f) {
    return resolveDebrisSettings(
        {.debris = amount, .collide = 1.0f, .ground = 1.0f, .material = material, .inertia = 1.0f},
        kAutoLight);
}

// Spot values of every material, taken from the preset table's columns for simulation and look.
TEST(DebrisControlTest, EveryMaterialOptionSelectsItsPreset) {
    const struct {
        const char* name;
        int option;
        Material material;
        // All of these are compared with the preset except collideFactor, which is compared with
        // the resolved settings.
        float g, tau, life, sizeMax, spawn, additive, stretch, rest, fric, collideFactor;
        int shape;
    } cases[] = {
        {"Fragment", 2, Material::Fragment, 0.03f, 0.3f, 1.8f, 0.034f, 1.0f, 0.0f, 0.0f, 0.25f,
         0.4f, 1.0f, 0},
        {"Solid", 3, Material::Solid, 4.9f, 2.5f, 2.2f, 0.03f, 1.0f, 0.0f, 0.0f, 0.45f, 0.3f, 1.0f,
         1},
        {"Leaf Paper", 4, Material::LeafPaper, 4.9f, 0.09f, 3.0f, 0.032f, 1.0f, 0.0f, 0.0f, 0.1f,
         0.6f, 1.0f, 2},
        {"Water", 5, Material::Water, 4.9f, 1.5f, 1.4f, 0.012f, 2.2f, 0.0f, 0.12f, 0.05f, 0.25f,
         1.0f, 3},
        {"Viscous", 6, Material::Viscous, 4.9f, 0.9f, 1.6f, 0.022f, 1.0f, 0.0f, 0.25f, 0.0f, 0.9f,
         1.0f, 3},
        {"Gas Fire", 7, Material::GasFire, -0.9f, 0.45f, 2.0f, 0.045f, 1.2f, 0.5f, 0.0f, 0.0f,
         0.05f, 1.0f, 4},
        {"Light", 8, Material::Light, 0.0f, 0.35f, 1.0f, 0.016f, 1.6f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
         5},
        {"Sparks", 9, Material::Sparks, 2.2f, 0.7f, 0.9f, 0.01f, 2.0f, 1.0f, 0.35f, 0.5f, 0.2f,
         1.0f, 6},
        {"Sand Dust", 10, Material::SandDust, 4.9f, 0.22f, 1.6f, 0.007f, 3.0f, 0.0f, 0.05f, 0.2f,
         0.5f, 1.0f, 7},
        {"Digital", 11, Material::Digital, 3.0f, 0.6f, 1.2f, 0.02f, 1.2f, 0.0f, 0.0f, 0.3f, 0.3f,
         1.0f, 8},
    };
    // Options start at 2 here because 0 is "None" and 1 is "Auto", neither of which names a preset
    // of its own.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DebrisSettings settings = settingsFor(static_cast<float>(c.option));
        // The preset is looked up through the resolved material rather than through c.material, so
        // a wrong option mapping shows up in the preset values too.
        const MaterialPreset& p = materialPreset(settings.material);
        EXPECT_EQ(settings.material, c.material);
        EXPECT_FLOAT_EQ(p.g, c.g);
        EXPECT_FLOAT_EQ(p.tau, c.tau);
        EXPECT_FLOAT_EQ(p.life, c.life);
        EXPECT_FLOAT_EQ(p.sizeMax, c.sizeMax);
        EXPECT_FLOAT_EQ(p.spawn, c.spawn);
        EXPECT_FLOAT_EQ(p.additive, c.additive);
        EXPECT_FLOAT_EQ(p.stretch, c.stretch);
        EXPECT_FLOAT_EQ(p.rest, c.rest);
        EXPECT_FLOAT_EQ(p.fric, c.fric);
        // settingsFor passes a Collide of 1, so what remains is the factor of the material: 0 for
        // Light and 1 for the other materials in the table.
        EXPECT_FLOAT_EQ(settings.collide, c.collideFactor);
        EXPECT_EQ(p.shape, c.shape);
    }
    // The values that only one material sets.
    EXPECT_FLOAT_EQ(materialPreset(Material::LeafPaper).flutA, 0.28f);
    EXPECT_FLOAT_EQ(materialPreset(Material::LeafPaper).flutW, 5.0f);
    EXPECT_FLOAT_EQ(materialPreset(Material::GasFire).expand, 2.2f);
    EXPECT_FLOAT_EQ(materialPreset(Material::GasFire).turb, 0.25f);
    EXPECT_FLOAT_EQ(materialPreset(Material::Digital).quant, 1.0f);
    EXPECT_FLOAT_EQ(materialPreset(Material::Water).drip, 1.0f);
    EXPECT_FLOAT_EQ(materialPreset(Material::Viscous).drip, 1.0f);
    EXPECT_FLOAT_EQ(materialPreset(Material::Water).sizeBy, -1.0f);
}

TEST(DebrisControlTest, AutoTakesTheEffectsAutomaticMaterial) {
    EXPECT_EQ(settingsFor(1.0f).material, Material::Light);
    // A second automatic material, different from kAutoLight, shows that the result follows the
    // argument and is not fixed to Light.
    EXPECT_EQ(materialOfOption(kMaterialAuto, Material::Sparks), Material::Sparks);
}

TEST(DebrisControlTest, MaterialValueRoundsToTheNearestOptionWithinTheList) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float value;
        int option;
    } cases[] = {
        {0.49f, kMaterialNone},
        {0.5f, kMaterialAuto},
        {1.49f, kMaterialAuto},
        {1.5f, 2},
        {10.6f, 11},
        {11.4f, 11},
        {13.0f, 11},
        {-0.4f, kMaterialNone},
        {-3.0f, kMaterialNone},
        {nan, kMaterialNone},
        {inf, kMaterialNone},
    };
    for (const auto& c : cases) EXPECT_EQ(materialOption(c.value), c.option) << c.value;
}

// Both conditions must hold. The material is rounded before it is tested, so 0.4 counts as "None"
// even with a full amount. The amount must be strictly greater than 0.001, and a NaN amount leaves
// debris off instead of slipping through the comparison.
TEST(DebrisControlTest, DebrisRunsOnlyWithAMaterialAndAnAmountAboveTheThreshold) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float material, amount;
        bool active;
    } cases[] = {
        {0.0f, 1.0f, false},    // "None"
        {0.4f, 1.0f, false},    // rounds to "None"
        {9.0f, 0.001f, false},  // at the threshold
        {9.0f, 0.002f, true},  {1.0f, 0.35f, true}, {11.0f, 1.0f, true},
        {9.0f, 0.0f, false},   {9.0f, nan, false},  {9.0f, -1.0f, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(settingsFor(c.material, c.amount).active, c.active)
            << "material " << c.material << ", amount " << c.amount;
    // The values that stand for missing parameters must resolve to inactive as well, even though
    // an automatic material is supplied.
    EXPECT_FALSE(resolveDebrisSettings(kMissingParameterValues, kAutoLight).active);
}

TEST(DebrisControlTest, ParameterValuesAreMadeFiniteAndKeptInTheirRanges) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each field is wrong in its own way: 7 is cut to 1, -2 is raised to 0 and 9 is cut to 2. The
    // NaN in Collide becomes 1, visible unchanged because Solid has a collide factor of 1.
    const DebrisSettings wild = resolveDebrisSettings(
        {.debris = 7.0f, .collide = nan, .ground = -2.0f, .material = 3.0f, .inertia = 9.0f},
        kAutoLight);
    EXPECT_FLOAT_EQ(wild.amount, 1.0f);
    EXPECT_FLOAT_EQ(wild.collide, 1.0f);
    EXPECT_FLOAT_EQ(wild.ground, 0.0f);
    EXPECT_FLOAT_EQ(wild.inertia, 2.0f);
    // "Light" passes through everything whatever Collide says.
    EXPECT_FLOAT_EQ(resolveDebrisSettings({0.5f, 0.8f, 1.0f, 8.0f, 1.0f}, kAutoLight).collide,
                    0.0f);
    // The same input with option 9, Sparks, keeps its Collide of 0.8, so the 0 above comes from
    // the material and not from the parameter.
    EXPECT_FLOAT_EQ(resolveDebrisSettings({0.5f, 0.8f, 1.0f, 9.0f, 1.0f}, kAutoLight).collide,
                    0.8f);
}

TEST(DebrisControlTest, ClockWrapsAt4096Seconds) {
    EXPECT_FLOAT_EQ(advanceDebrisClock(0.0f, 1.0f / 60.0f), 1.0f / 60.0f);
    // 4095.99 + 0.03333 is 4096.02333, which wraps to 0.02333. The remainder is carried over
    // rather than dropped. Floats just below 4096 are about 0.00024 apart, hence the wide
    // tolerance.
    EXPECT_NEAR(advanceDebrisClock(4095.99f, 1.0f / 30.0f), 0.02333f, 1e-3f);
    // The sum lands on the wrap point or right beside it, depending on float rounding, so the
    // check asks for a small value instead of an exact one.
    EXPECT_LT(advanceDebrisClock(4095.999f, 0.001f), 0.01f);
    // A NaN step restarts the clock at 0. Adding it would leave the clock NaN in every later
    // frame.
    EXPECT_FLOAT_EQ(advanceDebrisClock(100.0f, std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

TEST(DebrisControlTest, SeedStepsByTheGoldenFractionAndStaysSmallForGood) {
    // The seed is the fractional part of frame * 0.61803, times 97, plus 1. Frame 1 gives about
    // 60.95; frame 2 has 1.23606, of which 0.23606 counts, and gives about 23.90.
    EXPECT_FLOAT_EQ(debrisSeed(1), 0.61803f * 97.0f + 1.0f);
    EXPECT_FLOAT_EQ(debrisSeed(2), 0.23606f * 97.0f + 1.0f);
    // 100000 * 0.61803 is exactly 61803, so the fraction is 0 and the sequence starts again: frame
    // 100001 has the seed of frame 1.
    EXPECT_FLOAT_EQ(debrisSeed(100000), 1.0f);
    EXPECT_FLOAT_EQ(debrisSeed(100001), debrisSeed(1));
    // A day at 60 frames per second, and a counter that went round.
    for (const std::uint64_t frame : {5'184'000ull, 5'184'017ull, ~0ull}) {
        // A fraction in [0, 1) times 97 plus 1 stays in [1, 98), however large the counter is.
        EXPECT_GE(debrisSeed(frame), 1.0f) << frame;
        EXPECT_LT(debrisSeed(frame), 98.0f) << frame;
    }
}

}  // namespace
}  // namespace debris
