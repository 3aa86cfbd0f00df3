/*
 * Stores what the host sends to an instance and answers its parameter calls. Indexes are resolved
 * through GetParamInfo, whose null result becomes a failure code, 0 or a null text. The time, beat
 * and host setters overwrite the previous value and report success.
 */
#include "sdk/FFGLPlugin.h"

#include <cstdio>

FFResult CFFGLPlugin::SetFloatParameter(FFUInt32 index, float value) {
    ffglqs::Param* param = GetParamInfo(index);
    if (param == nullptr) return ffgl::kFail;
    param->SetValue(value);
    return ffgl::kSuccess;
}

float CFFGLPlugin::GetFloatParameter(FFUInt32 index) const {
    const ffglqs::Param* param = GetParamInfo(index);
    return param != nullptr ? param->GetValue() : 0.0f;
}

const char* CFFGLPlugin::GetParameterDisplay(FFUInt32 index) {
    const ffglqs::Param* param = GetParamInfo(index);
    if (param == nullptr) return nullptr;
    // snprintf cuts longer text to fit: 0.5 gives "0.500000", while 123456792 loses its sixth
    // decimal. The buffer belongs to the instance, so the next call overwrites the text returned
    // earlier.
    std::snprintf(displayText_.data(), displayText_.size(), "%f",
                  static_cast<double>(param->GetValue()));
    return displayText_.data();
}

FFResult CFFGLPlugin::SetOptionElementValue(FFUInt32 index, FFUInt32 element, float value) {
    ffglqs::Param* param = GetParamInfo(index);
    return param != nullptr && param->SetOptionValue(element, value) ? ffgl::kSuccess : ffgl::kFail;
}

FFResult CFFGLPlugin::SetTime(double seconds) {
    hostTime_ = seconds;
    return ffgl::kSuccess;
}

FFResult CFFGLPlugin::SetBeatInfo(float bpm, float barPhase) {
    bpm_ = bpm;
    barPhase_ = barPhase;
    return ffgl::kSuccess;
}

FFResult CFFGLPlugin::SetHostInfo(const char* name, const char* version) {
    // Assigning a null pointer to std::string is undefined, so null becomes an empty text.
    hostName_ = name != nullptr ? name : "";
    hostVersion_ = version != nullptr ? version : "";
    return ffgl::kSuccess;
}

FFResult CFFGLPlugin::SetSampleRate(FFUInt32 hertz) {
    sampleRate_ = hertz;
    return ffgl::kSuccess;
}

FFResult CFFGLPlugin::GetInputStatus(FFUInt32 index) const {
    // With a maximum of one input, index 0 gives kTrue and index 1 kFail; the connection state
    // plays no part.
    return index < GetMaxInputs() ? ffgl::kTrue : ffgl::kFail;
}

FFResult CFFGLPlugin::Connect() {
    connected_ = true;
    return ffgl::kSuccess;
}

FFResult CFFGLPlugin::Disconnect() {
    connected_ = false;
    return ffgl::kSuccess;
}

FFResult CFFGLPlugin::Resize(const FFGLViewportStruct* viewport) {
    if (viewport == nullptr) return ffgl::kFail;
    viewport_ = *viewport;
    return ffgl::kSuccess;
}

FFResult CFFGLPlugin::EnablePluginCapability(FFUInt32 capability) {
    // Succeeds for this one capability, and only if support was declared beforehand.
    if (capability != ffgl::kCapTopLeftTextureOrientation || !SupportsTopLeftTextureOrientation())
        return ffgl::kFail;
    topLeftOrientationEnabled_ = true;
    return ffgl::kSuccess;
}
