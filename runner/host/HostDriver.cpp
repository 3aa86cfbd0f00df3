/*
 * Turns typed host requests into calls of the single plugMain function and turns its untyped
 * answers back into numbers, floats, text or optionals. Every request goes through call();
 * callUInt, callFloat, callText and callStringRecord each decode one kind of answer on top of it.
 * Arguments that do not fit in one value travel as the address of a local record, which is valid
 * only until the call returns. loadSequence() combines the global calls into a PluginDescription
 * and leaves the reason for a failure in error_. The instance calls need an ID obtained from
 * instantiate().
 */
#include "runner/host/HostDriver.h"

#include <algorithm>
#include <cstdint>

namespace runner {

namespace {

// Calls that answer a pointer answer failure either as null or as the failure code in a zeroed
// union; both mean "no result".
const void* pointerResult(FFMixed result) {
    // Where pointers are 64 bits wide, a 32-bit failure code in a zeroed union reads as the
    // address 0x00000000FFFFFFFF. The comparison is made on the full pointer width, so an address
    // that merely shares those low bits is still a result.
    const auto bits = reinterpret_cast<std::uintptr_t>(result.PointerValue);
    return bits == ffgl::kFail ? nullptr : result.PointerValue;
}

// The size announced to the plugin for a text it writes; callStringRecord allocates one byte more.
constexpr FFUInt32 kStringRecordBytes = 256;

}  // namespace

FFMixed HostDriver::call(FFUInt32 code, FFMixed input, FFInstanceID instance) const {
    return plugMain_(code, input, instance);
}

FFUInt32 HostDriver::callUInt(FFUInt32 code, FFMixed input, FFInstanceID instance) const {
    return call(code, input, instance).UIntValue;
}

// Failure is not detected here: a failure code is converted like any other answer, so a caller
// cannot tell it from a value.
float HostDriver::callFloat(FFUInt32 code, FFMixed input, FFInstanceID instance) const {
    return ffFloatFromBits(callUInt(code, input, instance));
}

// Returns the plugin's own pointer without copying the text. Null means no result, so check it
// before building a std::string from it.
const char* HostDriver::callText(FFUInt32 code, FFMixed input, FFInstanceID instance) const {
    return static_cast<const char*>(pointerResult(call(code, input, instance)));
}

const PluginInfoStruct* HostDriver::info() const {
    return static_cast<const PluginInfoStruct*>(pointerResult(call(ffgl::kGetInfo, ffUInt(0))));
}

const PluginExtendedInfoStruct* HostDriver::extendedInfo() const {
    return static_cast<const PluginExtendedInfoStruct*>(
        pointerResult(call(ffgl::kGetExtendedInfo, ffUInt(0))));
}

FFUInt32 HostDriver::initialise() const {
    return callUInt(ffgl::kInitialiseV2, ffUInt(0));
}

FFUInt32 HostDriver::deinitialise() const {
    return callUInt(ffgl::kDeinitialise, ffUInt(0));
}

// The raw answer may be a flag, a number or the failure code, depending on the capability asked
// for; the caller has to know which.
FFUInt32 HostDriver::capability(FFUInt32 capabilityCode) const {
    return callUInt(ffgl::kGetPluginCaps, ffUInt(capabilityCode));
}

const char* HostDriver::shortName() const {
    return callText(ffgl::kGetPluginShortName, ffUInt(0));
}

FFUInt32 HostDriver::parameterCount() const {
    return callUInt(ffgl::kGetNumParameters, ffUInt(0));
}

const char* HostDriver::parameterName(FFUInt32 index) const {
    return callText(ffgl::kGetParameterName, ffUInt(index));
}

float HostDriver::parameterDefault(FFUInt32 index) const {
    return callFloat(ffgl::kGetParameterDefault, ffUInt(index));
}

FFUInt32 HostDriver::parameterType(FFUInt32 index) const {
    return callUInt(ffgl::kGetParameterType, ffUInt(index));
}

std::optional<RangeStruct> HostDriver::parameterRange(FFUInt32 index) const {
    // The plugin fills in the range of this record. It starts at 0 to 0 and is handed on only when
    // the call reports success, so a half-written range is never returned.
    GetRangeStruct query{index, {0.0f, 0.0f}};
    if (callUInt(ffgl::kGetRange, ffPointer(&query)) != ffgl::kSuccess) return std::nullopt;
    return query.range;
}

FFUInt32 HostDriver::parameterUsage(FFUInt32 index) const {
    return callUInt(ffgl::kGetParameterUsage, ffUInt(index));
}

std::optional<std::string> HostDriver::callStringRecord(FFUInt32 code, FFUInt32 index,
                                                        FFInstanceID instance) const {
    // One byte more than the plugin may write keeps the text terminated whatever it writes.
    char buffer[kStringRecordBytes + 1] = {};
    // The same record serves every text that the plugin writes into host memory, here the group
    // and the display name. The plugin is told 256 bytes while the zeroed buffer holds 257, so a
    // text that fills all 256 still ends in a zero.
    GetParameterGroupStruct query{index, {buffer, kStringRecordBytes}};
    if (callUInt(code, ffPointer(&query), instance) != ffgl::kSuccess) return std::nullopt;
    return std::string(buffer);
}

std::optional<std::string> HostDriver::parameterGroup(FFUInt32 index) const {
    return callStringRecord(ffgl::kGetParameterGroup, index, nullptr);
}

FFUInt32 HostDriver::parameterVisibility(FFUInt32 index, FFInstanceID instance) const {
    return callUInt(ffgl::kGetParameterVisibility, ffUInt(index), instance);
}

FFUInt32 HostDriver::optionCount(FFUInt32 index, FFInstanceID instance) const {
    return callUInt(ffgl::kGetNumParameterElements, ffUInt(index), instance);
}

const char* HostDriver::optionName(FFUInt32 index, FFUInt32 element, FFInstanceID instance) const {
    // Parameter index and element index do not fit in one input value, so they travel together in
    // a record.
    GetParameterElementStruct query{index, element};
    return callText(ffgl::kGetParameterElementName, ffPointer(&query), instance);
}

float HostDriver::optionValue(FFUInt32 index, FFUInt32 element, FFInstanceID instance) const {
    GetParameterElementStruct query{index, element};
    return callFloat(ffgl::kGetParameterElementValue, ffPointer(&query), instance);
}

// Both a null answer and the failure code come back as a null ID, so callers need a single test.
// The cast only removes the const that pointerResult adds.
FFInstanceID HostDriver::instantiate(const FFGLViewportStruct& viewport) const {
    return const_cast<void*>(pointerResult(call(ffgl::kInstantiateGL, ffPointer(&viewport))));
}

FFUInt32 HostDriver::deinstantiate(FFInstanceID instance) const {
    return callUInt(ffgl::kDeinstantiateGL, ffUInt(0), instance);
}

FFUInt32 HostDriver::resize(FFInstanceID instance, const FFGLViewportStruct& viewport) const {
    return callUInt(ffgl::kResize, ffPointer(&viewport), instance);
}

FFUInt32 HostDriver::connect(FFInstanceID instance) const {
    return callUInt(ffgl::kConnect, ffUInt(0), instance);
}

FFUInt32 HostDriver::disconnect(FFInstanceID instance) const {
    return callUInt(ffgl::kDisconnect, ffUInt(0), instance);
}

FFUInt32 HostDriver::process(FFInstanceID instance, std::span<FFGLTextureStruct* const> inputs,
                             FFUInt32 hostFramebuffer) const {
    // The span's entries are read-only, so they are copied into an array the record can point to.
    // The copy lives until the call returns. Null entries are kept in place, so input 1 stays
    // input 1 even when input 0 is missing.
    std::vector<FFGLTextureStruct*> pointers(inputs.begin(), inputs.end());
    ProcessOpenGLStruct frame{static_cast<FFUInt32>(pointers.size()),
                              pointers.empty() ? nullptr : pointers.data(), hostFramebuffer};
    return callUInt(ffgl::kProcessOpenGL, ffPointer(&frame), instance);
}

FFUInt32 HostDriver::setTime(FFInstanceID instance, double seconds) const {
    // Passes the address of the by-value argument, so the plugin must read the time during the
    // call.
    return callUInt(ffgl::kSetTime, ffPointer(&seconds), instance);
}

FFUInt32 HostDriver::setBeatInfo(FFInstanceID instance, float bpm, float barPhase) const {
    SetBeatInfoStruct beat{bpm, barPhase};
    return callUInt(ffgl::kSetBeatInfo, ffPointer(&beat), instance);
}

FFUInt32 HostDriver::setHostInfo(FFInstanceID instance, const char* name,
                                 const char* version) const {
    SetHostInfoStruct host{name, version};
    return callUInt(ffgl::kSetHostInfo, ffPointer(&host), instance);
}

FFUInt32 HostDriver::setSampleRate(FFInstanceID instance, FFUInt32 hertz) const {
    return callUInt(ffgl::kSetSampleRate, ffUInt(hertz), instance);
}

FFUInt32 HostDriver::inputStatus(FFInstanceID instance, FFUInt32 input) const {
    return callUInt(ffgl::kGetInputStatus, ffUInt(input), instance);
}

FFUInt32 HostDriver::enableCapability(FFInstanceID instance, FFUInt32 capabilityCode) const {
    return callUInt(ffgl::kEnablePluginCap, ffUInt(capabilityCode), instance);
}

FFUInt32 HostDriver::setParameter(FFInstanceID instance, FFUInt32 index, float value) const {
    // The record's value field is an FFMixed, so the float goes in as its bits in the unsigned
    // member; callFloat makes the reverse conversion when a value is read back.
    SetParameterStruct change{index, ffUInt(ffBitsFromFloat(value))};
    return callUInt(ffgl::kSetParameter, ffPointer(&change), instance);
}

float HostDriver::parameter(FFInstanceID instance, FFUInt32 index) const {
    return callFloat(ffgl::kGetParameter, ffUInt(index), instance);
}

const char* HostDriver::parameterDisplayText(FFInstanceID instance, FFUInt32 index) const {
    return callText(ffgl::kGetParameterDisplay, ffUInt(index), instance);
}

std::optional<std::string> HostDriver::parameterDisplayName(FFInstanceID instance,
                                                            FFUInt32 index) const {
    return callStringRecord(ffgl::kGetParameterDisplayName, index, instance);
}

FFUInt32 HostDriver::setOptionValue(FFInstanceID instance, FFUInt32 index, FFUInt32 element,
                                    float value) const {
    SetParameterElementValueStruct change{index, element, ffUInt(ffBitsFromFloat(value))};
    return callUInt(ffgl::kSetParameterElementValue, ffPointer(&change), instance);
}

// An empty optional means the call failed; an empty vector means it succeeded with nothing
// pending.
std::optional<std::vector<ParamEventStruct>> HostDriver::parameterEvents(FFInstanceID instance,
                                                                         FFUInt32 capacity) const {
    std::vector<ParamEventStruct> events(capacity);
    // numEvents goes in as the room available and comes back as the plugin's count.
    GetParamEventsStruct query{capacity, events.data()};
    if (callUInt(ffgl::kGetParameterEvents, ffPointer(&query), instance) != ffgl::kSuccess)
        return std::nullopt;
    // The clamp keeps the result within what was allocated: with a capacity of 8, a reported 3
    // gives 3 events and a reported 20 gives 8.
    events.resize(std::min(query.numEvents, capacity));
    return events;
}

// Each step that fails sets error_ and returns at once, so later calls are not made on a plugin
// that already refused. Optional metadata that is missing does not stop the load.
std::optional<PluginDescription> HostDriver::loadSequence() {
    PluginDescription plugin;
    const PluginInfoStruct* identity = info();
    if (identity == nullptr) {
        error_ = "the plugin returned no identity record";
        return std::nullopt;
    }
    plugin.info = *identity;
    // The version is checked before initialise(), so a plugin with an older interface is turned
    // away without being started.
    if (identity->APIMajorVersion < 2) {
        error_ = "the plugin speaks FFGL " + std::to_string(identity->APIMajorVersion) + "." +
                 std::to_string(identity->APIMinorVersion) + "; this host needs 2.0 or later";
        return std::nullopt;
    }
    if (initialise() != ffgl::kSuccess) {
        error_ = "the plugin failed to initialise";
        return std::nullopt;
    }
    // Without an extended record the version fields keep the defaults of PluginDescription.
    if (const PluginExtendedInfoStruct* extended = extendedInfo()) {
        plugin.pluginMajorVersion = extended->PluginMajorVersion;
        plugin.pluginMinorVersion = extended->PluginMinorVersion;
    }
    if (const char* name = shortName()) plugin.shortName = name;
    // Comparing with kTrue makes a failure code count as unsupported. The two input counts below
    // are stored raw, so a failure code would appear there as a very large number.
    plugin.acceptsTime = capability(ffgl::kCapSetTime) == ffgl::kTrue;
    plugin.minimumInputs = capability(ffgl::kCapMinInputFrames);
    plugin.maximumInputs = capability(ffgl::kCapMaxInputFrames);
    plugin.supportsTopLeftTextures = capability(ffgl::kCapTopLeftTextureOrientation) == ffgl::kTrue;

    const FFUInt32 count = parameterCount();
    // Must come before the resize, which would otherwise be asked for 4294967295 parameters.
    if (count == ffgl::kFail) {
        error_ = "the plugin failed to report its parameter count";
        return std::nullopt;
    }
    plugin.parameters.resize(count);
    for (FFUInt32 i = 0; i < count; ++i) {
        if (!describeParameter(i, plugin.parameters[i])) return std::nullopt;
    }
    // Drops the message of an earlier failed attempt, so after a success error() is empty.
    error_.clear();
    return plugin;
}

// Fills one entry in place. A missing name, type, option count or option label fails the whole
// load; a missing range or group does not.
bool HostDriver::describeParameter(FFUInt32 index, ParameterDescription& out) {
    const std::string where = "parameter " + std::to_string(index);
    const char* name = parameterName(index);
    if (name == nullptr) {
        error_ = where + " has no name";
        return false;
    }
    out.name = name;
    out.type = parameterType(index);
    // The type decides whether options are read below, so a failure code cannot be let through as
    // a type.
    if (out.type == ffgl::kFail) {
        error_ = where + " (" + out.name + ") has no type";
        return false;
    }
    out.defaultValue = parameterDefault(index);
    // Without a range, minimum and maximum keep the defaults of ParameterDescription.
    if (const std::optional<RangeStruct> range = parameterRange(index)) {
        out.minimum = range->min;
        out.maximum = range->max;
    }
    out.group = parameterGroup(index).value_or("");
    // Only an explicit kFalse hides the parameter; a plugin that answers this query with a failure
    // code leaves it visible.
    out.visible = parameterVisibility(index) != ffgl::kFalse;
    out.usage = parameterUsage(index);
    if (out.type != ffgl::kParamOption) return true;

    // Asked without an instance, as are the labels and values, because loading happens before any
    // instance exists. The failure code is rejected here because the loop would take it as a
    // count.
    const FFUInt32 options = optionCount(index);
    if (options == ffgl::kFail) {
        error_ = where + " (" + out.name + ") has no option count";
        return false;
    }
    for (FFUInt32 element = 0; element < options; ++element) {
        const char* label = optionName(index, element);
        if (label == nullptr) {
            error_ =
                where + " (" + out.name + ") has no label for option " + std::to_string(element);
            return false;
        }
        // Label and value are appended together, so the same position in both lists describes the
        // same option.
        out.optionLabels.emplace_back(label);
        out.optionValues.push_back(optionValue(index, element));
    }
    return true;
}

}  // namespace runner
