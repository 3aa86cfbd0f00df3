// Calls whose input is a pointer answer failure when the host passes null, and do not crash.
#include "PluginHost.h"

namespace hosttest {
namespace {

using NullPointerTest = PluginTest;

struct PointerCall {
    FFUInt32 code;
    bool needsInstance;
};

TEST_F(NullPointerTest, NullInputFailsCleanly) {
    runner::EffectSession* session = startSession({0, 0, 16, 16});
    ASSERT_NE(session, nullptr);
    const PointerCall calls[] = {
        {ffgl::kSetParameter, true},
        {ffgl::kProcessOpenGL, true},
        {ffgl::kInstantiateGL, false},
        {ffgl::kSetTime, true},
        {ffgl::kResize, true},
        {ffgl::kGetParameterElementName, false},
        {ffgl::kGetParameterElementValue, false},
        {ffgl::kSetParameterElementValue, true},
        {ffgl::kSetBeatInfo, true},
        {ffgl::kSetHostInfo, true},
        {ffgl::kGetRange, false},
        {ffgl::kGetParameterEvents, true},
        {ffgl::kGetParameterGroup, false},
        {ffgl::kGetParameterDisplayName, true},
    };
    for (const PointerCall& call : calls) {
        const FFInstanceID instance = call.needsInstance ? session->instance() : nullptr;
        const FFMixed result = driver().call(call.code, ffPointer(nullptr), instance);
        // A text answer may also be refused with a null pointer.
        if (call.code == ffgl::kGetParameterElementName && result.PointerValue == nullptr) continue;
        EXPECT_EQ(result.UIntValue, ffgl::kFail) << "code " << call.code;
    }
    // The instance survived all of it.
    render(*session, opaqueGradient(16, 16), 0);
}

TEST_F(NullPointerTest, NullTextBuffersFailCleanly) {
    runner::EffectSession* session = startSession({0, 0, 16, 16});
    ASSERT_NE(session, nullptr);
    GetParameterGroupStruct noBuffer{0, {nullptr, 16}};
    EXPECT_EQ(driver().call(ffgl::kGetParameterGroup, ffPointer(&noBuffer)).UIntValue, ffgl::kFail);
    EXPECT_EQ(driver()
                  .call(ffgl::kGetParameterDisplayName, ffPointer(&noBuffer), session->instance())
                  .UIntValue,
              ffgl::kFail);
}

}  // namespace
}  // namespace hosttest
