#include "fxbase/FXBase.h"

#include <algorithm>

#include "framework/CommonParameters.h"
#include "framework/ParameterDefaults.h"
#include "framework/ShaderAssembly.h"
#include "sdk/ScopedBindings.h"
#include "sdk/ShaderText.h"

FXBase::FXBase() : ffglqs::Effect(false) {
    SetMinInputs(1);
    SetMaxInputs(1);
}

void FXBase::SetupFramework(const std::string& body, int withRelief, int autoMaterial,
                            int defaultsProfile) {
    autoMaterial_ = std::clamp(autoMaterial, 0, 9);
    relief_ = withRelief != 0;
    frameworkMotion_ = !GetParam("Motion_Sens");
    genericInertia_ =
        body.find("bodyVel") == std::string::npos && body.find("inertia") == std::string::npos;

    for (auto& param :
         framework::makeCommonParameters({frameworkMotion_, withRelief != 0, defaultsProfile}))
        AddParam(std::move(param));

    for (FFUInt32 i = 0; i < GetNumParams(); ++i) {
        std::string shown = GetParamInfo(i)->GetName();
        std::replace(shown.begin(), shown.end(), '_', ' ');
        SetParamDisplayName(i, shown);
    }

    SetFragmentShader(framework::assembleMainText(
        body, {genericInertia_, withRelief != 0, frameworkMotion_, settings.brandOverlay}));
    if (withRelief != 0 || frameworkMotion_)
        leanMainText_ = framework::assembleMainText(
            body, {genericInertia_, false, false, settings.brandOverlay});
    if (settings.prePass) preText_ = framework::assemblePreText(body);
    if (settings.statePass) stateText_ = framework::assembleStateText(body);
}

std::optional<float> FXBase::FindParamValue(std::string_view name) const {
    if (const auto param = GetParam(name)) return param->GetValue();
    return std::nullopt;
}

std::string FXBase::PreProgramText() const {
    return preText_.empty() ? std::string() : WithFragmentHeader(preText_);
}

std::string FXBase::StateProgramText() const {
    return stateText_.empty() ? std::string() : WithFragmentHeader(stateText_);
}

void FXBase::SetHostUniforms(ffglex::FFGLShader& program) {
    SetStandardUniforms(program);
    SetParamUniforms(program);
}

FFResult FXBase::Init() {
    // Without the lean program every frame draws with the full one, which gives the same picture.
    if (!leanMainText_.empty())
        leanMainShader_.Compile(ffglqs::effectVertexText(), WithFragmentHeader(leanMainText_));
    return pipeline_.Init(*this) ? ffgl::kSuccess : ffgl::kFail;
}

bool FXBase::ShadesRelief() const {
    // The same test on the same value as the main wrapper's.
    return relief_ && ParamValue("Studio_3D", framework::defaults::kStudio3D) > 0.001f;
}

bool FXBase::UsesReliefOrReveal() const {
    // The same tests on the same values as the main wrapper's.
    const bool relief = ShadesRelief();
    const bool reveal =
        frameworkMotion_ &&
        ParamValue("Motion_Mode", static_cast<float>(framework::defaults::kMotionMode)) > 0.5f &&
        ParamValue("Motion", framework::defaults::kMotion) > 0.001f;
    return relief || reveal;
}

void FXBase::ChooseMainProgram() {
    leanThisFrame_ = leanMainShader_.IsReady() && !UsesReliefOrReveal();
    // The process call has set the host's uniforms on the full program already.
    if (leanThisFrame_) {
        ffglex::ScopedShaderBinding bind(leanMainShader_.GetGLID());
        SetHostUniforms(leanMainShader_);
    }
}

ffglex::FFGLShader& FXBase::GetMainShader() {
    return leanThisFrame_ ? leanMainShader_ : Effect::GetMainShader();
}

FFResult FXBase::Render(ProcessOpenGLStruct* process, const ffglex::HostFrame& host) {
    ChooseMainProgram();
    return pipeline_.Render(*this, process, host) ? ffgl::kSuccess : ffgl::kFail;
}

void FXBase::Clean() {
    leanThisFrame_ = false;
    leanMainShader_.FreeGLResources();
    pipeline_.Clean();
}
