// What SetupFramework decides from an effect's own parameters and body, checked on objects made
// without any GL context, as hosts make the prototype.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effect/Pulsetrail.h"
#include "fxbase/FXBase.h"
#include "tests/ParameterTable.h"

namespace {

using framework::Material;

// An effect of the family with chosen parameters, body and setup arguments.
class TestEffect : public FXBase {
public:
    // Own parameters are added before SetupFramework because setup looks at what is already
    // registered: a Motion_Sens found there keeps the framework's motion parameters out, and
    // display names are derived for the parameters present by then. Calling setup first would make
    // both tests below meaningless.
    TestEffect(const std::vector<std::string>& ownParams, const std::string& body, int relief,
               int autoMaterial, int profile) {
        for (const std::string& name : ownParams)
            AddParam(ffglqs::ParamRange::Create(name, 0.5f, RangeStruct{0.0f, 1.0f}));
        SetupFramework(body, relief, autoMaterial, profile);
    }
    // Draws nothing. The tests look only at what construction leaves behind, so no GL context is
    // needed.
    FFResult Render(ProcessOpenGLStruct*, const ffglex::HostFrame&) override {
        return ffgl::kSuccess;
    }
};

// Must not mention bodyVel: the generic inertia test takes this exact text as the case where the
// wrapper is on.
const std::string kBody = "void main() { fragColor = texture(inputTexture, i_uv); }\n";

std::vector<std::string> names(const CFFGLPluginManager& plugin) {
    std::vector<std::string> result;
    for (FFUInt32 i = 0; i < plugin.GetNumParams(); ++i)
        result.push_back(plugin.GetParamInfo(i)->GetName());
    return result;
}

// A plain substring search in the assembled main text, so the value has to be part of the line
// passed in: "#define FX_BRAND 0" tells off from on, the name alone would not.
bool defines(const FXBase& effect, const std::string& line) {
    return effect.GetMainText().find(line) != std::string::npos;
}

TEST(FrameworkSetupPulsetrailTest, MatchTheTableInOrder) {
    const Pulsetrail effect;
    // Names are compared as a whole first, so a missing or swapped parameter shows up as one
    // readable list difference before the checks by index.
    EXPECT_EQ(names(effect), testparams::pulsetrailParameterNames());
    const auto& table = testparams::pulsetrailParameters();
    for (FFUInt32 i = 0; i < table.size(); ++i) {
        const testparams::ExpectedParameter& want = table[i];
        SCOPED_TRACE(want.name);
        const ffglqs::Param* param = effect.GetParamInfo(i);
        // Fatal, since the lines below dereference it; the name check above does not stop the test
        // when the plugin has fewer parameters than the table.
        ASSERT_NE(param, nullptr);
        EXPECT_EQ(param->GetType(), want.kind == testparams::Kind::Option ? ffgl::kParamOption
                                                                          : ffgl::kParamStandard);
        EXPECT_EQ(param->GetDefault(), want.defaultValue);
        EXPECT_EQ(param->GetValue(), want.defaultValue);
        EXPECT_EQ(param->GetRange().min, want.minimum);
        EXPECT_EQ(param->GetRange().max, want.maximum);
        EXPECT_EQ(param->GetDisplayName(), want.displayName);
        const auto& options = param->GetOptions();
        // Fatal as well, because the loop indexes both lists with the same e.
        ASSERT_EQ(options.size(), want.options.size());
        for (std::size_t e = 0; e < options.size(); ++e) {
            EXPECT_EQ(options[e].name, want.options[e]);
            // An option's value is its position in the list, so the third option holds 2.0.
            EXPECT_EQ(options[e].value, static_cast<float>(e));
        }
    }
    // One past the table: the plugin registers nothing more, and an index out of range is answered
    // with nullptr.
    EXPECT_EQ(effect.GetParamInfo(static_cast<FFUInt32>(table.size())), nullptr);
}

TEST(FrameworkSetupPulsetrailTest, FrameworkFlagsAndTexts) {
    const Pulsetrail effect;
    const framework::EffectDescription& description = effect.GetDescription();
    EXPECT_TRUE(effect.HasFrameworkMotion());
    EXPECT_TRUE(description.genericInertia);
    EXPECT_TRUE(description.relief);
    EXPECT_EQ(description.autoMaterial, Material::Light);
    EXPECT_EQ(description.defaultsProfile, framework::DefaultsProfile::PersonAlpha);
    // The description and the text have to agree, as the shader sees only these defines.
    EXPECT_TRUE(defines(effect, "#define FX_GENERIC_INERTIA 1"));
    EXPECT_TRUE(defines(effect, "#define FX_MAKE_3D 1"));
    EXPECT_TRUE(defines(effect, "#define FX_MOTION_REVEAL 1"));
    EXPECT_TRUE(defines(effect, "#define FX_BRAND 0"));
    EXPECT_TRUE(effect.GetPreText().empty());
    EXPECT_TRUE(effect.GetStateText().empty());
}

TEST(FrameworkSetupTest, AnOwnMotionSensKeepsTheFrameworkMotionOut) {
    const TestEffect effect({"Motion_Sens"}, kBody, 1, 0, 0);
    EXPECT_FALSE(effect.HasFrameworkMotion());
    EXPECT_FALSE(effect.GetParam("Motion_Mode"));
    EXPECT_FALSE(effect.GetParam("Motion_Decay"));
    EXPECT_TRUE(defines(effect, "#define FX_MOTION_REVEAL 0"));
}

// With no own parameters, the framework's start at index 0. The count of 15 belongs to these setup
// arguments, with relief on.
TEST(FrameworkSetupTest, AnEffectWithoutParametersGetsTheMotionParameters) {
    const TestEffect effect({}, kBody, 1, 0, 0);
    EXPECT_TRUE(effect.HasFrameworkMotion());
    EXPECT_EQ(effect.GetParamInfo(0)->GetName(), "Motion_Mode");
    EXPECT_EQ(effect.GetNumParams(), 15u);
}

// Appending one bodyVel call to the same body is the only difference between the two runs; the
// description's flag and the define must flip together.
TEST(FrameworkSetupTest, GenericInertiaOfTheDescriptionSwitchesTheWrapper) {
    for (const std::string& body : {kBody, kBody + "vec2 v = bodyVel(i_uv);\n"}) {
        const TestEffect effect({}, body, 0, 0, 0);
        const bool generic = effect.GetDescription().genericInertia;
        EXPECT_EQ(generic, body == kBody);
        EXPECT_EQ(defines(effect, "#define FX_GENERIC_INERTIA 1"), generic) << body;
    }
}

TEST(FrameworkSetupTest, ReliefMaterialAndDefaultsProfile) {
    // Material numbers that fit no entry still give a valid one: -3 becomes Fragment here and 12
    // becomes Digital below. Profile 2 leaves the Scope and Mask_Source defaults at 0, profile 1
    // sets both to 1.
    const TestEffect flat({}, kBody, 0, -3, 2);
    EXPECT_FALSE(flat.GetParam("Studio_3D"));
    EXPECT_TRUE(defines(flat, "#define FX_MAKE_3D 0"));
    EXPECT_EQ(flat.GetDescription().autoMaterial, Material::Fragment);
    EXPECT_EQ(flat.GetParam("Scope")->GetDefault(), 0.0f);
    EXPECT_EQ(flat.GetParam("Mask_Source")->GetDefault(), 0.0f);

    const TestEffect luma({}, kBody, 1, 12, 1);
    EXPECT_EQ(luma.GetDescription().autoMaterial, Material::Digital);
    EXPECT_EQ(luma.GetParam("Scope")->GetDefault(), 1.0f);
    EXPECT_EQ(luma.GetParam("Mask_Source")->GetDefault(), 1.0f);
}

// Setup turns "Drift_X" into "Drift X". A parameter added afterwards misses that step and shows
// its raw name, underscore included.
TEST(FrameworkSetupTest, ParametersAfterSetupKeepTheirOwnDisplayName) {
    TestEffect effect({"Drift_X"}, kBody, 0, 0, 0);
    effect.AddParam(ffglqs::ParamRange::Create("Late_One", 0.0f, RangeStruct{0.0f, 1.0f}));
    EXPECT_EQ(effect.GetParam("Drift_X")->GetDisplayName(), "Drift X");
    EXPECT_EQ(effect.GetParam("Late_One")->GetDisplayName(), "Late_One");
}

}  // namespace
