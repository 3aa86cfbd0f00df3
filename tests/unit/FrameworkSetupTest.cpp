// What SetupFramework decides from an effect's own parameters and body, checked on objects made
// without any GL context, as hosts make the prototype.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effect/Pulsetrail.h"
#include "framework/FXBase.h"

namespace {

// An effect of the family with chosen parameters, body and setup arguments.
class TestEffect : public FXBase {
public:
    TestEffect(const std::vector<std::string>& ownParams, const std::string& body, int relief,
               int autoMaterial, int profile) {
        for (const std::string& name : ownParams)
            AddParam(ffglqs::ParamRange::Create(name, 0.5f, RangeStruct{0.0f, 1.0f}));
        SetupFramework(body, relief, autoMaterial, profile);
    }
    FFResult Render(ProcessOpenGLStruct*) override { return ffgl::kSuccess; }
};

const std::string kBody = "void main() { fragColor = texture(inputTexture, i_uv); }\n";

std::vector<std::string> names(const CFFGLPluginManager& plugin) {
    std::vector<std::string> result;
    for (FFUInt32 i = 0; i < plugin.GetNumParams(); ++i)
        result.push_back(plugin.GetParamInfo(i)->GetName());
    return result;
}

bool defines(const FXBase& effect, const std::string& line) {
    return effect.GetMainText().find(line) != std::string::npos;
}

TEST(PulsetrailParameters, TheHostSeesTwentyFourInOrder) {
    const Pulsetrail effect;
    const std::vector<std::string> expected = {
        "Interval",     "Decay",     "Hits",   "Hue",         "Tint",     "Drift_X",
        "Drift_Y",      "Zoom",      "Mix",    "Motion_Mode", "Motion",   "Motion_Sens",
        "Motion_Decay", "Studio_3D", "Debris", "Collide",     "Ground",   "Material",
        "Edge_Smooth",  "Inertia",   "Scope",  "Mask_Source", "Luma_Key", "Render_Scale"};
    EXPECT_EQ(names(effect), expected);
}

TEST(PulsetrailParameters, DefaultsRangesTypesAndDisplayNames) {
    const Pulsetrail effect;
    struct Expect {
        FFUInt32 index;
        FFUInt32 type;
        float defaultValue, min, max;
        const char* displayName;
    };
    const Expect table[] = {
        {0, ffgl::kParamStandard, 4.0f, 1.0f, 30.0f, "Interval"},
        {1, ffgl::kParamStandard, 0.88f, 0.0f, 0.99f, "Decay"},
        {5, ffgl::kParamStandard, 0.0f, -1.0f, 1.0f, "Drift X"},
        {8, ffgl::kParamStandard, 1.0f, 0.0f, 1.0f, "Mix"},
        {9, ffgl::kParamOption, 0.0f, 0.0f, 1.0f, "Motion Mode"},
        {12, ffgl::kParamStandard, 0.92f, 0.0f, 0.99f, "Motion Decay"},
        {13, ffgl::kParamStandard, 0.0f, 0.0f, 1.0f, "Studio 3D"},
        {17, ffgl::kParamOption, 0.0f, 0.0f, 11.0f, "Material"},
        {19, ffgl::kParamStandard, 1.0f, 0.0f, 2.0f, "Inertia"},
        {20, ffgl::kParamOption, 1.0f, 0.0f, 1.0f, "Scope"},
        {21, ffgl::kParamOption, 0.0f, 0.0f, 1.0f, "Mask Source"},
        {23, ffgl::kParamOption, 0.0f, 0.0f, 3.0f, "Render Scale"},
    };
    for (const Expect& e : table) {
        const ffglqs::Param* param = effect.GetParamInfo(e.index);
        ASSERT_NE(param, nullptr) << e.index;
        EXPECT_EQ(param->GetType(), e.type) << param->GetName();
        EXPECT_EQ(param->GetDefault(), e.defaultValue) << param->GetName();
        EXPECT_EQ(param->GetValue(), e.defaultValue) << param->GetName();
        EXPECT_EQ(param->GetRange().min, e.min) << param->GetName();
        EXPECT_EQ(param->GetRange().max, e.max) << param->GetName();
        EXPECT_EQ(param->GetDisplayName(), e.displayName);
    }
    const auto& materials = effect.GetParamInfo(17)->GetOptions();
    ASSERT_EQ(materials.size(), 12u);
    EXPECT_EQ(materials[8].name, "Light");
    EXPECT_EQ(materials[8].value, 8.0f);
    EXPECT_EQ(effect.GetParamInfo(21)->GetOptions()[0].name, "Alpha (Mattekit)");
    EXPECT_EQ(effect.GetParamInfo(24), nullptr);
}

TEST(PulsetrailParameters, FrameworkFlagsAndTexts) {
    const Pulsetrail effect;
    EXPECT_TRUE(effect.HasFrameworkMotion());
    EXPECT_TRUE(effect.HasGenericInertia());
    EXPECT_EQ(effect.GetAutoMaterial(), 6);
    EXPECT_TRUE(defines(effect, "#define FX_GENERIC_INERTIA 1"));
    EXPECT_TRUE(defines(effect, "#define FX_MAKE_3D 1"));
    EXPECT_TRUE(defines(effect, "#define FX_MOTION_REVEAL 1"));
    EXPECT_TRUE(defines(effect, "#define FX_BRAND 0"));
    EXPECT_TRUE(effect.GetPreText().empty());
    EXPECT_TRUE(effect.GetStateText().empty());
}

TEST(SetupFramework, AnOwnMotionSensKeepsTheFrameworkMotionOut) {
    const TestEffect effect({"Motion_Sens"}, kBody, 1, 0, 0);
    EXPECT_FALSE(effect.HasFrameworkMotion());
    EXPECT_FALSE(effect.GetParam("Motion_Mode"));
    EXPECT_FALSE(effect.GetParam("Motion_Decay"));
    EXPECT_TRUE(defines(effect, "#define FX_MOTION_REVEAL 0"));
}

TEST(SetupFramework, AnEffectWithoutParametersGetsTheMotionParameters) {
    const TestEffect effect({}, kBody, 1, 0, 0);
    EXPECT_TRUE(effect.HasFrameworkMotion());
    EXPECT_EQ(effect.GetParamInfo(0)->GetName(), "Motion_Mode");
    EXPECT_EQ(effect.GetNumParams(), 15u);
}

TEST(SetupFramework, GenericInertiaFollowsTheBodyText) {
    const struct {
        std::string body;
        bool generic;
    } cases[] = {
        {kBody, true},
        {kBody + "// uses inertia\n", false},
        {kBody + "float x = texture(inertiaField, i_uv).r;\n", false},
        {kBody + "vec2 v = bodyVel(i_uv);\n", false},
        {kBody + "// Inertia with a capital letter\n", true},
    };
    for (const auto& c : cases) {
        const TestEffect effect({}, c.body, 0, 0, 0);
        EXPECT_EQ(effect.HasGenericInertia(), c.generic) << c.body;
        EXPECT_EQ(defines(effect, "#define FX_GENERIC_INERTIA 1"), c.generic) << c.body;
    }
}

TEST(SetupFramework, ReliefMaterialAndDefaultsProfile) {
    const TestEffect flat({}, kBody, 0, -3, 2);
    EXPECT_FALSE(flat.GetParam("Studio_3D"));
    EXPECT_TRUE(defines(flat, "#define FX_MAKE_3D 0"));
    EXPECT_EQ(flat.GetAutoMaterial(), 0);
    EXPECT_EQ(flat.GetParam("Scope")->GetDefault(), 0.0f);
    EXPECT_EQ(flat.GetParam("Mask_Source")->GetDefault(), 0.0f);

    const TestEffect luma({}, kBody, 1, 12, 1);
    EXPECT_EQ(luma.GetAutoMaterial(), 9);
    EXPECT_EQ(luma.GetParam("Scope")->GetDefault(), 1.0f);
    EXPECT_EQ(luma.GetParam("Mask_Source")->GetDefault(), 1.0f);
}

TEST(SetupFramework, ParametersAfterSetupKeepTheirOwnDisplayName) {
    TestEffect effect({"Drift_X"}, kBody, 0, 0, 0);
    effect.AddParam(ffglqs::ParamRange::Create("Late_One", 0.0f, RangeStruct{0.0f, 1.0f}));
    EXPECT_EQ(effect.GetParam("Drift_X")->GetDisplayName(), "Drift X");
    EXPECT_EQ(effect.GetParam("Late_One")->GetDisplayName(), "Late_One");
}

TEST(PulsetrailCaptureSchedule, EveryIntervalFramesRoundedHalfUp) {
    const struct {
        float interval;
        std::vector<int> captures;  // among echo passes 1..12
    } cases[] = {
        {4.0f, {4, 8, 12}},
        {1.0f, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {1.49f, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {2.5f, {3, 6, 9, 12}},
        {5.4f, {5, 10}},
    };
    for (const auto& c : cases) {
        std::vector<int> captures;
        for (int n = 1; n <= 12; ++n)
            if (Pulsetrail::IsCaptureFrame(n, c.interval)) captures.push_back(n);
        EXPECT_EQ(captures, c.captures) << "Interval " << c.interval;
    }
}

}  // namespace
