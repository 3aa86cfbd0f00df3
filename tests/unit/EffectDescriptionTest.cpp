// The effect description as built from the setup arguments: relief, the automatic material and the
// defaults profile clamped or defaulted from their integers, generic inertia from the body's words.
#include <gtest/gtest.h>

#include <string>

#include "framework/EffectDescription.h"

namespace {

using framework::DefaultsProfile;
using framework::describeEffect;
using framework::Material;

// Names neither bodyVel nor inertia, so by itself it leaves generic inertia on. The cases below
// append to it.
const std::string kBody = "void main() { fragColor = texture(inputTexture, i_uv); }\n";

TEST(EffectDescriptionTest, ArgumentsBecomeTypedFields) {
    const struct {
        // Out-of-range integers are treated differently per argument. A nonzero relief, even -2,
        // means on. The material is clamped to its ends: -3 gives Fragment and 12 gives Digital.
        // The profile is not clamped: 3 and -1 both fall back to PersonAlpha, the profile of
        // number 0.
        int withRelief, autoMaterial, profile;
        bool relief;
        Material material;
        DefaultsProfile defaults;
    } cases[] = {
        {1, 6, 0, true, Material::Light, DefaultsProfile::PersonAlpha},
        {0, 0, 1, false, Material::Fragment, DefaultsProfile::PersonLumaKey},
        {-2, 9, 2, true, Material::Digital, DefaultsProfile::FullFrameAlpha},
        {0, -3, 3, false, Material::Fragment, DefaultsProfile::PersonAlpha},
        {0, 12, -1, false, Material::Digital, DefaultsProfile::PersonAlpha},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.withRelief << ", " << c.autoMaterial << ", " << c.profile);
        const framework::EffectDescription d =
            describeEffect(kBody, c.withRelief, c.autoMaterial, c.profile);
        EXPECT_EQ(d.body, kBody);
        EXPECT_EQ(d.relief, c.relief);
        EXPECT_EQ(d.autoMaterial, c.material);
        EXPECT_EQ(d.defaultsProfile, c.defaults);
    }
}

// The words are found as plain, case-sensitive text. A mention in a GLSL comment counts, and so
// does inertiaField, which merely contains the word; "Inertia" and "BodyVel" do not.
TEST(EffectDescriptionTest, GenericInertiaIsOffWhenTheBodyNamesBodyVelOrInertia) {
    const struct {
        std::string body;
        bool generic;
    } cases[] = {
        {kBody, true},
        {kBody + "// uses inertia\n", false},
        {kBody + "float x = texture(inertiaField, i_uv).r;\n", false},
        {kBody + "vec2 v = bodyVel(i_uv);\n", false},
        {kBody + "// Inertia and BodyVel with capital letters\n", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(describeEffect(c.body, 1, 6, 0).genericInertia, c.generic) << c.body;
}

}  // namespace
