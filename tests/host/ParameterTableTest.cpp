// The 24 parameters as a host sees them, through the global and the per-instance calls.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "PluginHost.h"

namespace hosttest {
namespace {

struct ExpectedParameter {
    const char* name;
    float defaultValue;
    float minimum;
    float maximum;
    std::vector<std::string> options;  // empty for range parameters
};

const std::vector<ExpectedParameter>& expectedParameters() {
    static const std::vector<ExpectedParameter> table = {
        {"Interval", 4.0f, 1.0f, 30.0f, {}},
        {"Decay", 0.88f, 0.0f, 0.99f, {}},
        {"Hits", 0.4f, 0.0f, 1.0f, {}},
        {"Hue", 0.6f, 0.0f, 1.0f, {}},
        {"Tint", 0.0f, 0.0f, 1.0f, {}},
        {"Drift_X", 0.0f, -1.0f, 1.0f, {}},
        {"Drift_Y", 0.0f, -1.0f, 1.0f, {}},
        {"Zoom", 0.0f, -1.0f, 1.0f, {}},
        {"Mix", 1.0f, 0.0f, 1.0f, {}},
        {"Motion_Mode", 0.0f, 0.0f, 0.0f, {"No Motion", "Motion"}},
        {"Motion", 1.0f, 0.0f, 1.0f, {}},
        {"Motion_Sens", 0.6f, 0.0f, 1.0f, {}},
        {"Motion_Decay", 0.92f, 0.0f, 0.99f, {}},
        {"Studio_3D", 0.0f, 0.0f, 1.0f, {}},
        {"Debris", 0.35f, 0.0f, 1.0f, {}},
        {"Collide", 1.0f, 0.0f, 1.0f, {}},
        {"Ground", 1.0f, 0.0f, 1.0f, {}},
        {"Material",
         0.0f,
         0.0f,
         0.0f,
         {"None", "Auto", "Fragment", "Solid", "Leaf Paper", "Water", "Viscous", "Gas Fire",
          "Light", "Sparks", "Sand Dust", "Digital"}},
        {"Edge_Smooth", 0.8f, 0.0f, 1.0f, {}},
        {"Inertia", 1.0f, 0.0f, 2.0f, {}},
        {"Scope", 1.0f, 0.0f, 0.0f, {"Full Frame", "Person"}},
        {"Mask_Source", 0.0f, 0.0f, 0.0f, {"Alpha (Mattekit)", "Luma Key"}},
        {"Luma_Key", 0.12f, 0.0f, 1.0f, {}},
        {"Render_Scale", 0.0f, 0.0f, 0.0f, {"Auto", "Full", "75%", "50%"}},
    };
    return table;
}

std::string displayNameOf(const char* name) {
    std::string shown = name;
    std::replace(shown.begin(), shown.end(), '_', ' ');
    return shown;
}

class ParameterTableTest : public PluginTest {
protected:
    // Display names, values and display texts are per-instance calls.
    FFInstanceID instance() {
        runner::EffectSession* session = startSession({0, 0, 32, 32});
        return session ? session->instance() : nullptr;
    }
};

TEST_F(ParameterTableTest, GlobalCallsDescribeEveryParameterInOrder) {
    const auto& expected = expectedParameters();
    ASSERT_EQ(driver().parameterCount(), expected.size());
    for (FFUInt32 i = 0; i < expected.size(); ++i) {
        const ExpectedParameter& want = expected[i];
        SCOPED_TRACE(want.name);
        const char* name = driver().parameterName(i);
        ASSERT_NE(name, nullptr);
        EXPECT_STREQ(name, want.name);
        EXPECT_EQ(driver().parameterDefault(i), want.defaultValue);  // raw, not normalised
        if (want.options.empty()) {
            EXPECT_EQ(driver().parameterType(i), ffgl::kParamStandard);
            const auto range = driver().parameterRange(i);
            ASSERT_TRUE(range.has_value());
            EXPECT_EQ(range->min, want.minimum);
            EXPECT_EQ(range->max, want.maximum);
            continue;
        }
        EXPECT_EQ(driver().parameterType(i), ffgl::kParamOption);
        ASSERT_EQ(driver().optionCount(i), want.options.size());
        for (FFUInt32 e = 0; e < want.options.size(); ++e) {
            const char* label = driver().optionName(i, e);
            ASSERT_NE(label, nullptr) << "option " << e;
            EXPECT_EQ(label, want.options[e]);
            EXPECT_EQ(driver().optionValue(i, e), static_cast<float>(e));
        }
    }
}

TEST_F(ParameterTableTest, LoadSequenceAgreesWithTheTable) {
    const auto& expected = expectedParameters();
    const auto& described = plugin().parameters;
    ASSERT_EQ(described.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(described[i].name, expected[i].name);
        EXPECT_EQ(described[i].optionLabels, expected[i].options) << expected[i].name;
    }
    EXPECT_TRUE(plugin().acceptsTime);
    EXPECT_EQ(plugin().minimumInputs, 1u);
    EXPECT_EQ(plugin().maximumInputs, 1u);
}

TEST_F(ParameterTableTest, DisplayNamesShowUnderscoresAsSpaces) {
    const FFInstanceID effect = instance();
    ASSERT_NE(effect, nullptr);
    const auto& expected = expectedParameters();
    for (FFUInt32 i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(driver().parameterDisplayName(effect, i), displayNameOf(expected[i].name));
    }
}

TEST_F(ParameterTableTest, StringRecordsWriteAtMostTheGivenBytes) {
    const FFInstanceID effect = instance();
    ASSERT_NE(effect, nullptr);
    constexpr FFUInt32 kLimit = 4;
    for (const FFUInt32 code : {ffgl::kGetParameterGroup, ffgl::kGetParameterDisplayName}) {
        char buffer[16];
        std::memset(buffer, '#', sizeof buffer);
        GetParameterGroupStruct query{13, {buffer, kLimit}};  // Studio_3D
        driver().call(code, ffPointer(&query), effect);
        for (std::size_t b = kLimit; b < sizeof buffer; ++b)
            EXPECT_EQ(buffer[b], '#') << "code " << code << " wrote byte " << b;
    }
}

TEST_F(ParameterTableTest, IndicesPastTheEndAreRefused) {
    const FFInstanceID effect = instance();
    ASSERT_NE(effect, nullptr);
    for (const FFUInt32 index : {24u, 25u, 1000u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(driver().call(ffgl::kGetParameterName, ffUInt(index)).PointerValue, nullptr);
        EXPECT_EQ(driver().parameterType(index), ffgl::kFail);
        EXPECT_FALSE(driver().parameterRange(index).has_value());
        EXPECT_FALSE(driver().parameterDisplayName(effect, index).has_value());
        EXPECT_EQ(driver().setParameter(effect, index, 0.5f), ffgl::kFail);
        EXPECT_EQ(driver().optionName(index, 0), nullptr);
    }
    EXPECT_EQ(driver().optionName(20, 2), nullptr);  // Scope has two options
}

TEST_F(ParameterTableTest, InstanceKeepsRawValuesAndPrintsThem) {
    const FFInstanceID effect = instance();
    ASSERT_NE(effect, nullptr);
    const auto& expected = expectedParameters();
    for (FFUInt32 i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(driver().parameter(effect, i), expected[i].defaultValue) << expected[i].name;
    }
    struct Change {
        FFUInt32 index;
        float value;
        const char* shown;
    };
    const Change changes[] = {{0, 10.0f, "10.000000"},  // Interval
                              {5, -0.5f, "-0.500000"},  // Drift_X
                              {19, 1.75f, "1.750000"},  // Inertia
                              {20, 0.0f, "0.000000"}};  // Scope: "Full Frame"
    for (const Change& c : changes) {
        SCOPED_TRACE(expected[c.index].name);
        ASSERT_EQ(driver().setParameter(effect, c.index, c.value), ffgl::kSuccess);
        EXPECT_EQ(driver().parameter(effect, c.index), c.value);
        const char* text = driver().parameterDisplayText(effect, c.index);
        ASSERT_NE(text, nullptr);
        EXPECT_STREQ(text, c.shown);
    }
}

}  // namespace
}  // namespace hosttest
