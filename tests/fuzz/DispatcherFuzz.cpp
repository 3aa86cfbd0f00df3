// libFuzzer target: the plugMain dispatcher outside any GL context, as a host calls it while it
// loads a plugin, with generated codes, values, records and instances. Every code 0-63 but
// instantiation (18, which needs a context) is sent with its input as a number (codes that take
// a number), as a null pointer or as a record filled from the data, and with a null or a foreign
// instance. Records that carry a
// text buffer get a real one whose size the data picks; every text answered is read to its end.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "sdk/PluginDispatcher.h"

namespace {

constexpr FFUInt32 kInstantiate = 18;
constexpr FFUInt32 kParameterGroup = 50;
constexpr FFUInt32 kParameterDisplayName = 51;
// Codes whose answer is a text.
constexpr FFUInt32 kTextCodes[] = {5, 7, 33, 35};
// Codes whose input is a pointer: a number there is an address no plugin can check, so these get
// a null pointer or a record instead.
constexpr FFUInt32 kPointerCodes[] = {8, 17, 20, 23, 35, 36, 37, 38, 39, 41, 46, 50, 51};

bool takesPointer(FFUInt32 code) {
    for (FFUInt32 pointerCode : kPointerCodes)
        if (code == pointerCode) return true;
    return false;
}

struct Step {
    FFUInt32 code;
    std::uint8_t mode;
    FFUInt32 value;
};

Step readStep(const std::uint8_t* data) {
    FFUInt32 value;
    std::memcpy(&value, data + 2, sizeof value);
    return {data[0] % 64u, data[1], value};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t kStepBytes = 6;
    for (std::size_t at = 0; at + kStepBytes <= size; at += kStepBytes) {
        const Step step = readStep(data + at);
        if (step.code == kInstantiate) continue;
        alignas(16) std::array<std::uint8_t, 64> record{};
        for (std::size_t i = 0; i < record.size(); i += sizeof step.value)
            std::memcpy(record.data() + i, &step.value, sizeof step.value);
        std::array<char, 64> text{};
        if (step.code == kParameterGroup || step.code == kParameterDisplayName) {
            GetParameterGroupStruct request{};
            std::memcpy(&request.parameterNumber, record.data(), sizeof request.parameterNumber);
            request.stringBuffer = {text.data(),
                                    static_cast<FFUInt32>(step.value % (text.size() + 1))};
            std::memcpy(record.data(), &request, sizeof request);
        }
        FFMixed input{};
        const unsigned kind = step.mode & 3u;
        if (kind == 0 && !takesPointer(step.code))
            input.UIntValue = step.value;
        else if (kind >= 2)
            input.PointerValue = record.data();
        int foreign = 0;
        const FFInstanceID instance = (step.mode & 4u) != 0 ? &foreign : nullptr;
        const FFMixed answer = ffglex::Dispatch(step.code, input, instance);
        for (FFUInt32 code : kTextCodes)
            if (step.code == code && answer.PointerValue != nullptr)
                static_cast<void>(std::strlen(static_cast<const char*>(answer.PointerValue)));
    }
    return 0;
}
