// Every function code from 0 to 60, with null inputs, null or foreign instances and indices out of
// range, before and while an instance lives: answered with failure or a harmless value, never a
// crash, and the instance still renders afterwards.
#include <GL/glew.h>

#include <array>
#include <set>
#include <string>

#include "PluginHost.h"
#include "tests/ParameterTable.h"

namespace hosttest {
namespace {

using BadCallsTest = PluginTest;

constexpr FFUInt32 kLastCode = 60;
// Codes that act on an instance: failure without a live one.
const std::set<FFUInt32> kInstanceCodes = {7,  8,  9,  16, 17, 19, 20, 21,
                                           22, 23, 37, 38, 39, 40, 46, 49};
// Every code the plugin answers; the rest fail.
const std::set<FFUInt32> kKnownCodes = {0,  2,  4,  5,  6,  7,  8,  9,  10, 13, 15, 16,
                                        17, 18, 19, 20, 21, 22, 23, 31, 32, 33, 34, 35,
                                        36, 37, 38, 39, 40, 41, 45, 46, 49, 50, 51};
// Codes whose input is a parameter index, and whether they answer with a text pointer.
const std::array<std::pair<FFUInt32, bool>, 8> kIndexCodes = {{{5, true},
                                                               {6, false},
                                                               {7, true},
                                                               {9, false},
                                                               {15, false},
                                                               {31, false},
                                                               {32, false},
                                                               {45, false}}};

FFUInt32 outOfRange() {
    return static_cast<FFUInt32>(testparams::pulsetrailParameters().size());
}

// Calls every code with a null input on `instance` (never de-instantiating a live one) and every
// index code with indices out of range.
void callEveryCode(const runner::HostDriver& driver, FFInstanceID instance, bool live) {
    for (FFUInt32 code = 0; code <= kLastCode; ++code) {
        if (live && code == ffgl::kDeinstantiateGL) continue;
        const FFMixed answer = driver.call(code, ffPointer(nullptr), instance);
        if (kKnownCodes.count(code) == 0 || (!live && kInstanceCodes.count(code) != 0)) {
            EXPECT_EQ(answer.UIntValue, ffgl::kFail) << "code " << code << " live " << live;
        }
    }
    for (const auto& [code, text] : kIndexCodes) {
        if (!live && kInstanceCodes.count(code) != 0) continue;
        for (FFUInt32 index : {outOfRange(), 1000u, 0xFFFFFFFFu}) {
            const FFMixed answer = driver.call(code, ffUInt(index), instance);
            if (text) {
                EXPECT_EQ(answer.PointerValue, nullptr) << "code " << code << " index " << index;
            } else {
                EXPECT_EQ(answer.UIntValue, ffgl::kFail) << "code " << code << " index " << index;
            }
        }
    }
}

// The codes whose input record names a parameter or an option element, all out of range.
void callRecordsOutOfRange(const runner::HostDriver& driver, FFInstanceID instance) {
    const FFUInt32 bad = outOfRange();
    SetParameterStruct set{bad, ffUInt(0)};
    EXPECT_EQ(driver.call(ffgl::kSetParameter, ffPointer(&set), instance).UIntValue, ffgl::kFail);
    for (const GetParameterElementStruct element :
         {GetParameterElementStruct{bad, 0}, GetParameterElementStruct{0, 0xFFFFFFFFu}}) {
        GetParameterElementStruct request = element;
        EXPECT_EQ(
            driver.call(ffgl::kGetParameterElementName, ffPointer(&request), instance).PointerValue,
            nullptr);
        EXPECT_EQ(
            driver.call(ffgl::kGetParameterElementValue, ffPointer(&request), instance).UIntValue,
            ffgl::kFail);
        SetParameterElementValueStruct value{element.ParameterNumber, element.ElementNumber,
                                             ffUInt(0)};
        EXPECT_EQ(
            driver.call(ffgl::kSetParameterElementValue, ffPointer(&value), instance).UIntValue,
            ffgl::kFail);
    }
    GetRangeStruct range{bad, {0.0f, 0.0f}};
    EXPECT_EQ(driver.call(ffgl::kGetRange, ffPointer(&range), instance).UIntValue, ffgl::kFail);
    std::array<char, 16> text{};
    GetParameterGroupStruct group{bad, {text.data(), static_cast<FFUInt32>(text.size())}};
    for (FFUInt32 code : {ffgl::kGetParameterGroup, ffgl::kGetParameterDisplayName})
        EXPECT_EQ(driver.call(code, ffPointer(&group), instance).UIntValue, ffgl::kFail) << code;
}

TEST_F(BadCallsTest, EveryCodeSurvivesBadInputsBeforeAndDuringAnInstance) {
    int foreign = 0;
    for (FFInstanceID instance :
         {static_cast<FFInstanceID>(nullptr), static_cast<FFInstanceID>(&foreign)})
        callEveryCode(driver(), instance, false);

    runner::EffectSession* session = startSession({0, 0, 16, 16});
    ASSERT_NE(session, nullptr);
    for (FFInstanceID instance :
         {static_cast<FFInstanceID>(nullptr), static_cast<FFInstanceID>(&foreign)})
        callEveryCode(driver(), instance, false);
    callEveryCode(driver(), session->instance(), true);
    callRecordsOutOfRange(driver(), session->instance());
    callRecordsOutOfRange(driver(), nullptr);

    while (glGetError() != GL_NO_ERROR) {
    }
    render(*session, opaqueGradient(16, 16), 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
}  // namespace hosttest
