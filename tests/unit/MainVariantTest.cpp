// Which main-program variants a renderer compiles and which one a frame draws with.
#include <gtest/gtest.h>

#include <vector>

#include "framework/MainVariant.h"

namespace {

using framework::MainVariant;

constexpr MainVariant kEverything{.inertia = true, .relief = true, .reveal = true, .brand = true};
// kEverything with relief and reveal off; inertia and brand stay, since the lean variant drops
// only those two.
constexpr MainVariant kLean{.inertia = true, .relief = false, .reveal = false, .brand = true};

// Relief comes from the description, reveal from the motion argument and brand from the last one.
// The second half turns every input over, with a body that names bodyVel, and expects every switch
// off but brand.
TEST(MainVariantTest, TheFullVariantFollowsTheDescriptionMotionAndBrand) {
    framework::EffectDescription description =
        framework::describeEffect("void main() {}\n", 1, 6, 0);
    EXPECT_EQ(framework::fullVariant(description, true, false),
              (MainVariant{.inertia = true, .relief = true, .reveal = true, .brand = false}));
    description = framework::describeEffect("// bodyVel\n", 0, 6, 0);
    EXPECT_EQ(framework::fullVariant(description, false, true),
              (MainVariant{.inertia = false, .relief = false, .reveal = false, .brand = true}));
}

// The full variant comes first, then the same one without relief and reveal. When the full variant
// has neither, the lean one would equal it, so a single entry is returned and nothing is compiled
// twice.
TEST(MainVariantTest, TheLeanVariantIsCompiledOnlyBesideReliefOrReveal) {
    const MainVariant reliefOnly{.inertia = false, .relief = true};
    const MainVariant revealOnly{.reveal = true, .brand = true};
    const MainVariant neither{.inertia = true};
    EXPECT_EQ(framework::compiledVariants(kEverything), (std::vector{kEverything, kLean}));
    EXPECT_EQ(framework::compiledVariants(reliefOnly), (std::vector{reliefOnly, MainVariant{}}));
    EXPECT_EQ(framework::compiledVariants(revealOnly),
              (std::vector{revealOnly, MainVariant{.brand = true}}));
    EXPECT_EQ(framework::compiledVariants(neither), (std::vector{neither}));
}

TEST(MainVariantTest, AFrameDrawsLeanOnlyWhileItsValuesUseNeitherReliefNorReveal) {
    const MainVariant noReveal{.inertia = true, .relief = true};
    // The values are Studio_3D, Motion_Mode and Motion. Relief counts as used above 0.001; reveal
    // needs Motion_Mode above 0.5 and Motion above 0.001 together. The choice is between full and
    // lean only, so 0.0011 of relief draws kEverything although reveal is idle. In the noReveal
    // rows motion values cannot keep the full variant, as it has no reveal to use.
    const struct {
        MainVariant full;
        framework::MainSwitchValues values;
        MainVariant drawn;
    } cases[] = {
        {kEverything, {0.0f, 1.0f, 1.0f}, kEverything},
        {kEverything, {0.0f, 0.0f, 1.0f}, kLean},
        {kEverything, {0.001f, 0.5f, 1.0f}, kLean},         // both tests are strict
        {kEverything, {0.0f, 1.0f, 0.001f}, kLean},         // reveal with Motion at its floor
        {kEverything, {0.0011f, 0.0f, 0.0f}, kEverything},  // relief alone
        {noReveal, {0.0f, 1.0f, 1.0f}, MainVariant{.inertia = true}},
        {noReveal, {0.5f, 0.0f, 0.0f}, noReveal},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.values.studio3D << " " << c.values.motionMode << " " << c.values.motion);
        EXPECT_EQ(framework::frameVariant(c.full, c.values), c.drawn);
    }
}

}  // namespace
