// Typed calls into a plugin's plugMain, one per FFGL function code, plus the order in which a host
// loads a plugin. Results the host must check are returned raw (0 success, 0xFFFFFFFF failure) so
// that callers can tell the two apart from any other number.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "runner/host/PluginDescription.h"
#include "sdk/FFGLTypes.h"

namespace runner {

class HostDriver {
public:
    explicit HostDriver(FFPlugMain plugMain) : plugMain_(plugMain) {}

    // The bare call, for callers that need to pass what the typed calls would not.
    FFMixed call(FFUInt32 code, FFMixed input, FFInstanceID instance = nullptr) const;

    // Global calls (no instance).
    const PluginInfoStruct* info() const;
    const PluginExtendedInfoStruct* extendedInfo() const;
    FFUInt32 initialise() const;
    FFUInt32 deinitialise() const;
    FFUInt32 capability(FFUInt32 capabilityCode) const;
    const char* shortName() const;
    FFUInt32 parameterCount() const;
    const char* parameterName(FFUInt32 index) const;
    float parameterDefault(FFUInt32 index) const;
    FFUInt32 parameterType(FFUInt32 index) const;
    std::optional<RangeStruct> parameterRange(FFUInt32 index) const;
    FFUInt32 parameterUsage(FFUInt32 index) const;
    std::optional<std::string> parameterGroup(FFUInt32 index) const;

    // Calls that work with or without an instance.
    FFUInt32 parameterVisibility(FFUInt32 index, FFInstanceID instance = nullptr) const;
    FFUInt32 optionCount(FFUInt32 index, FFInstanceID instance = nullptr) const;
    const char* optionName(FFUInt32 index, FFUInt32 element, FFInstanceID instance = nullptr) const;
    float optionValue(FFUInt32 index, FFUInt32 element, FFInstanceID instance = nullptr) const;

    // Instance life cycle; the host's GL context must be current. Null when instantiation failed.
    FFInstanceID instantiate(const FFGLViewportStruct& viewport) const;
    FFUInt32 deinstantiate(FFInstanceID instance) const;
    FFUInt32 resize(FFInstanceID instance, const FFGLViewportStruct& viewport) const;
    FFUInt32 connect(FFInstanceID instance) const;
    FFUInt32 disconnect(FFInstanceID instance) const;
    // Draws one frame into the framebuffer the host has bound; an entry of inputs may be null.
    FFUInt32 process(FFInstanceID instance, std::span<FFGLTextureStruct* const> inputs,
                     FFUInt32 hostFramebuffer) const;

    // Per-instance settings and queries.
    FFUInt32 setTime(FFInstanceID instance, double seconds) const;
    FFUInt32 setBeatInfo(FFInstanceID instance, float bpm, float barPhase) const;
    FFUInt32 setHostInfo(FFInstanceID instance, const char* name, const char* version) const;
    FFUInt32 setSampleRate(FFInstanceID instance, FFUInt32 hertz) const;
    FFUInt32 inputStatus(FFInstanceID instance, FFUInt32 input) const;
    FFUInt32 enableCapability(FFInstanceID instance, FFUInt32 capabilityCode) const;
    FFUInt32 setParameter(FFInstanceID instance, FFUInt32 index, float value) const;
    float parameter(FFInstanceID instance, FFUInt32 index) const;
    const char* parameterDisplayText(FFInstanceID instance, FFUInt32 index) const;
    std::optional<std::string> parameterDisplayName(FFInstanceID instance, FFUInt32 index) const;
    FFUInt32 setOptionValue(FFInstanceID instance, FFUInt32 index, FFUInt32 element,
                            float value) const;
    // The parameters whose events are pending, at most `capacity` of them.
    std::optional<std::vector<ParamEventStruct>> parameterEvents(FFInstanceID instance,
                                                                 FFUInt32 capacity) const;

    // The host's load order: identity (API 2 or later required), initialise, metadata,
    // capabilities, then every parameter. On failure error() says which step failed.
    std::optional<PluginDescription> loadSequence();
    const std::string& error() const { return error_; }

private:
    FFUInt32 callUInt(FFUInt32 code, FFMixed input, FFInstanceID instance = nullptr) const;
    float callFloat(FFUInt32 code, FFMixed input, FFInstanceID instance = nullptr) const;
    const char* callText(FFUInt32 code, FFMixed input, FFInstanceID instance = nullptr) const;
    std::optional<std::string> callStringRecord(FFUInt32 code, FFUInt32 index,
                                                FFInstanceID instance) const;
    bool describeParameter(FFUInt32 index, ParameterDescription& out);

    FFPlugMain plugMain_;
    std::string error_;
};

}  // namespace runner
