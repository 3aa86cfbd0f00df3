// The 24 parameters as a host sees them, through the global and the per-instance calls.
#include <cstring>
#include <string>
#include <vector>

#include "PluginHost.h"
#include "tests/ParameterTable.h"

namespace hosttest {
namespace {

using testparams::ExpectedParameter;

// Tests that use only global calls never ask for an instance, which shows that those calls work
// without one.
class ParameterTableTest : public PluginTest {
protected:
    // Display names, values and display texts are per-instance calls.
    FFInstanceID instance() {
        // Each call starts another session, so a test calls this once and keeps the result. A
        // failed start gives null, which callers must check before using it.
        runner::EffectSession* session = startSession({0, 0, 32, 32});
        return session ? session->instance() : nullptr;
    }
};

TEST_F(ParameterTableTest, GlobalCallsDescribeEveryParameterInOrder) {
    const auto& expected = testparams::pulsetrailParameters();
    // A wrong count ends the test here, because the loop below uses the table's length to index
    // the plugin's parameters. Going by index also pins the order: two swapped parameters would
    // both fail.
    ASSERT_EQ(driver().parameterCount(), expected.size());
    for (FFUInt32 i = 0; i < expected.size(); ++i) {
        const ExpectedParameter& want = expected[i];
        SCOPED_TRACE(want.name);
        const char* name = driver().parameterName(i);
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name, want.name);
        EXPECT_EQ(driver().parameterDefault(i), want.defaultValue);  // raw, not normalised
        // Everything that is not an option in the table must be reported as a standard parameter.
        EXPECT_EQ(driver().parameterType(i), want.kind == testparams::Kind::Option
                                                 ? ffgl::kParamOption
                                                 : ffgl::kParamStandard);
        const auto range = driver().parameterRange(i);
        ASSERT_TRUE(range.has_value());
        EXPECT_EQ(range->min, want.minimum);
        EXPECT_EQ(range->max, want.maximum);
        // Where the table lists no options the plugin must report 0, and the label loop does
        // nothing.
        ASSERT_EQ(driver().optionCount(i), want.options.size());
        for (FFUInt32 e = 0; e < want.options.size(); ++e) {
            const char* label = driver().optionName(i, e);
            ASSERT_NE(label, nullptr) << "option " << e;
            EXPECT_EQ(label, want.options[e]);
            // An option's value is its position, so the second label has the value 1.
            EXPECT_EQ(driver().optionValue(i, e), static_cast<float>(e));
        }
    }
}

TEST_F(ParameterTableTest, LoadSequenceAgreesWithTheTable) {
    const auto& expected = testparams::pulsetrailParameters();
    // This is the list gathered when the plugin was loaded, the one that setting texts are
    // resolved against, so it has to match the table as well as the direct calls do.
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
    const auto& expected = testparams::pulsetrailParameters();
    for (FFUInt32 i = 0; i < expected.size(); ++i) {
        // The driver returns an optional here, so a refused call compares unequal instead of
        // reading a null text.
        EXPECT_EQ(driver().parameterDisplayName(effect, i), expected[i].displayName);
    }
}

TEST_F(ParameterTableTest, GroupsAreWhereHostsThatShowGroupsPutEachParameter) {
    // A sample of eleven parameters with at least one from each group named here; a parameter
    // moved to another group is noticed only if it is listed.
    const std::pair<const char*, const char*> groups[] = {
        {"Interval", "Echo"},    {"Zoom", "Echo"},          {"Hue", "Look"},
        {"Mix", "Look"},         {"Motion_Mode", "Motion"}, {"Inertia", "Motion"},
        {"Studio_3D", "Relief"}, {"Material", "Debris"},    {"Edge_Smooth", "Mask"},
        {"Mask_Source", "Mask"}, {"Render_Scale", "Render"}};
    for (const auto& [name, group] : groups)
        EXPECT_EQ(driver().parameterGroup(testparams::parameterIndex(name)), group) << name;
}

TEST_F(ParameterTableTest, StringRecordsWriteAtMostTheGivenBytes) {
    const FFInstanceID effect = instance();
    ASSERT_NE(effect, nullptr);
    // Shorter than the group name "Relief", so a plugin that ignored the limit would write past
    // it.
    constexpr FFUInt32 kLimit = 4;
    for (const FFUInt32 code : {ffgl::kGetParameterGroup, ffgl::kGetParameterDisplayName}) {
        char buffer[16];
        // The filler makes stray writes visible: bytes 4 to 15 must still be '#' after the call.
        // Neither the answer nor bytes 0 to 3 are checked, so this test pins only the limit, not
        // how the text is cut.
        std::memset(buffer, '#', sizeof buffer);
        GetParameterGroupStruct query{testparams::parameterIndex("Studio_3D"), {buffer, kLimit}};
        driver().call(code, ffPointer(&query), effect);
        for (std::size_t b = kLimit; b < sizeof buffer; ++b)
            EXPECT_EQ(buffer[b], '#') << "code " << code << " wrote byte " << b;
    }
}

TEST_F(ParameterTableTest, IndicesPastTheEndAreRefused) {
    const FFInstanceID effect = instance();
    ASSERT_NE(effect, nullptr);
    const auto count = static_cast<FFUInt32>(testparams::pulsetrailParameters().size());
    // With 24 parameters the last valid index is 23, so `count` is the first bad one. 0xFFFFFFFF
    // is the largest index there is, where a check that adds 1 would wrap round to 0.
    for (const FFUInt32 index : {count, count + 1, 1000u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(index);
        // How a refusal looks depends on the call: text calls give a null pointer, the type and
        // set calls give kFail, and the driver turns a refused range or display name into an empty
        // optional.
        EXPECT_EQ(driver().call(ffgl::kGetParameterName, ffUInt(index)).PointerValue, nullptr);
        EXPECT_EQ(driver().parameterType(index), ffgl::kFail);
        EXPECT_FALSE(driver().parameterRange(index).has_value());
        EXPECT_FALSE(driver().parameterDisplayName(effect, index).has_value());
        EXPECT_EQ(driver().setParameter(effect, index, 0.5f), ffgl::kFail);
        EXPECT_EQ(driver().optionName(index, 0), nullptr);
    }
    // A valid parameter with a bad option index: Scope has options 0 and 1, so 2 is the first past
    // the end.
    EXPECT_EQ(driver().optionName(testparams::parameterIndex("Scope"), 2), nullptr);
}

TEST_F(ParameterTableTest, InstanceKeepsRawValuesAndPrintsThem) {
    const FFInstanceID effect = instance();
    ASSERT_NE(effect, nullptr);
    const auto& expected = testparams::pulsetrailParameters();
    // Nothing has been set yet, so a new instance must answer with the defaults.
    for (FFUInt32 i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(driver().parameter(effect, i), expected[i].defaultValue) << expected[i].name;
    }
    struct Change {
        const char* name;
        float value;
        const char* shown;
    };
    // The numbers are exact in binary floating point, so they can be compared with == after the
    // round trip. Texts have six decimals, and an option prints its number, not its label: "Full
    // Frame" shows as 0.000000.
    const Change changes[] = {
        {"Interval", 10.0f, "10.000000"},
        {"Drift_X", -0.5f, "-0.500000"},
        {"Inertia", 1.75f, "1.750000"},
        {"Scope", testparams::optionValue("Scope", "Full Frame"), "0.000000"}};
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        const FFUInt32 index = testparams::parameterIndex(c.name);
        ASSERT_EQ(driver().setParameter(effect, index, c.value), ffgl::kSuccess);
        EXPECT_EQ(driver().parameter(effect, index), c.value);
        const char* text = driver().parameterDisplayText(effect, index);
        ASSERT_NE(text, nullptr);
        // Both sides are char pointers, so the characters have to be compared, not the addresses.
        EXPECT_STREQ(text, c.shown);
    }
}

}  // namespace
}  // namespace hosttest
