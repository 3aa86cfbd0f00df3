// What a host reads before it makes an instance: the identity records and the capabilities.
#include <cstring>
#include <string_view>

#include "PluginHost.h"

namespace hosttest {
namespace {

using IdentityTest = PluginTest;

TEST_F(IdentityTest, ModuleExportsTheLogHook) {
    EXPECT_TRUE(PluginHost::get().exportsLogCallback());
}

TEST_F(IdentityTest, InfoRecordHoldsTheExactBytes) {
    const PluginInfoStruct* info = driver().info();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->APIMajorVersion, 2u);
    EXPECT_EQ(info->APIMinorVersion, 1u);
    EXPECT_EQ(std::string_view(info->PluginUniqueID, 4), "Q7KX");
    const char name[16] = "Zav Pulsetrail";  // 14 characters, then NUL to the end of the field
    EXPECT_EQ(std::memcmp(info->PluginName, name, sizeof name), 0)
        << std::string_view(info->PluginName, sizeof info->PluginName);
    EXPECT_EQ(info->PluginType, ffgl::kTypeEffect);
}

TEST_F(IdentityTest, ExtendedInfoHasVersionOneAndEmptyTexts) {
    const PluginExtendedInfoStruct* extended = driver().extendedInfo();
    ASSERT_NE(extended, nullptr);
    EXPECT_EQ(extended->PluginMajorVersion, 1u);
    EXPECT_EQ(extended->PluginMinorVersion, 0u);
    ASSERT_NE(extended->Description, nullptr);
    EXPECT_STREQ(extended->Description, "");
    ASSERT_NE(extended->About, nullptr);
    EXPECT_STREQ(extended->About, "");
    EXPECT_EQ(extended->FreeFrameExtendedDataSize, 0u);
    EXPECT_EQ(extended->FreeFrameExtendedDataBlock, nullptr);
}

struct Answer {
    FFUInt32 code;
    FFUInt32 expected;
};

TEST_F(IdentityTest, CapabilitiesAnswerAsDeclared) {
    // Time accepted, exactly one input, bottom-left textures only; 0-4 and 15 are retired.
    const Answer answers[] = {{5, 1}, {10, 1}, {11, 1}, {16, 0}, {0, 0}, {1, 0},
                              {2, 0}, {3, 0},  {4, 0},  {15, 0}, {99, 0}};
    for (const Answer& a : answers) {
        EXPECT_EQ(driver().capability(a.code), a.expected) << "capability " << a.code;
    }
}

TEST_F(IdentityTest, RetiredAndUnknownFunctionCodesFail) {
    // 1 is the version-1 initialise (refused so that 1.x hosts skip the plugin); 3, 11, 12 and
    // 14 are retired; 24-30 are unused.
    for (const FFUInt32 code : {1u, 3u, 11u, 12u, 14u, 24u, 30u, 52u, 1000u, 0xFFFFFFFEu}) {
        EXPECT_EQ(driver().call(code, ffUInt(0)).UIntValue, ffgl::kFail) << "code " << code;
    }
}

}  // namespace
}  // namespace hosttest
