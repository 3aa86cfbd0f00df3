// The parameter list that descriptions written ahead of time follow (the video editors' panels) is
// the one the plugin registers: the same names in the same order, with the same defaults.
#include <gtest/gtest.h>

#include "effect/Pulsetrail.h"
#include "effect/PulsetrailParameters.h"

namespace {

TEST(HostParametersTest, AreWhatThePluginRegisters) {
    const Pulsetrail effect;
    const auto parameters = pulsetrail::hostParameters();
    ASSERT_EQ(parameters.size(), effect.GetNumParams());
    for (FFUInt32 i = 0; i < effect.GetNumParams(); ++i) {
        const ffglqs::Param* registered = effect.GetParamInfo(i);
        SCOPED_TRACE(registered->GetName());
        EXPECT_EQ(parameters[i].row->name, registered->GetName());
        EXPECT_EQ(parameters[i].defaultValue, registered->GetDefault());
    }
}

}  // namespace
