// --param texts of the renderer resolved against the parameters the plugin reported.
#include "PluginHost.h"
#include "runner/host/ParameterSetting.h"
#include "tests/ParameterTable.h"

namespace hosttest {
namespace {

using ParameterSettingTest = PluginTest;

TEST_F(ParameterSettingTest, NamesAndOptionLabelsResolve) {
    struct Case {
        const char* text;
        const char* name;
        float value;
    };
    // An option can be given by label or by number, and labels may hold spaces and brackets. "50%"
    // starts with digits but must resolve as a label, not as the number 50. Expected option values
    // come from the table, so reordering options there needs no change here.
    const Case cases[] = {
        {"Interval=10", "Interval", 10.0f},
        {"Drift_X=-0.25", "Drift_X", -0.25f},
        {"Inertia=2", "Inertia", 2.0f},
        {"Scope=Full Frame", "Scope", testparams::optionValue("Scope", "Full Frame")},
        {"Scope=1", "Scope", 1.0f},
        {"Render_Scale=50%", "Render_Scale", testparams::optionValue("Render_Scale", "50%")},
        {"Mask_Source=Alpha (Mattekit)", "Mask_Source",
         testparams::optionValue("Mask_Source", "Alpha (Mattekit)")},
    };
    for (const Case& c : cases) {
        std::string error;
        // The index is checked as well as the value, since it is what a later set call addresses.
        const auto setting = runner::ParameterSetting::resolve(c.text, plugin().parameters, error);
        ASSERT_TRUE(setting.has_value()) << c.text << ": " << error;
        EXPECT_EQ(setting->index, testparams::parameterIndex(c.name)) << c.text;
        EXPECT_EQ(setting->value, c.value) << c.text;
    }
}

TEST_F(ParameterSettingTest, BadTextsAreRefusedWithAReason) {
    struct Case {
        const char* text;
        const char* reason;
    };
    // Names and labels are case-sensitive. 31 lies just past the range of Interval, and 2 just
    // past the options 0 and 1 of Scope. A number must take up the whole value, so "4x" and an
    // empty value are refused too.
    const Case cases[] = {
        {"Interval", "Name=Value"},
        {"Nope=1", "no parameter named \"Nope\""},
        {"interval=4", "no parameter named \"interval\""},
        {"Interval=31", "from 1 to 30 for Interval"},
        {"Decay=2", "from 0 to 0.99 for Decay"},
        {"Interval=4x", "from 1"},
        {"Interval=", "from 1"},
        {"Scope=2", "not an option of Scope"},
        {"Scope=full frame", "not an option of Scope"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(runner::ParameterSetting::resolve(c.text, plugin().parameters, error))
            << c.text;
        // Only a fragment of the message is looked for, leaving the wording around it free to
        // change.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << ": " << error;
    }
}

}  // namespace
}  // namespace hosttest
