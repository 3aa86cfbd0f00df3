#include "fxbase/FXBase.h"

#include <algorithm>

#include "framework/CommonParameterTable.h"
#include "framework/ParameterRegistration.h"
#include "framework/ShaderAssembly.h"
#include "sdk/ScopedBindings.h"

FXBase::FXBase() : ffglqs::Effect(false) {
    SetMinInputs(1);
    SetMaxInputs(1);
}

void FXBase::SetupFramework(const std::string& body, int withRelief, int autoMaterial,
                            int defaultsProfile) {
    SetupFramework(framework::describeEffect(body, withRelief, autoMaterial, defaultsProfile));
}

void FXBase::SetupFramework(const framework::EffectDescription& description) {
    description_ = description;
    // An effect that registered its own Motion_Sens runs its own motion analysis; the framework
    // then neither registers the motion parameters nor analyses motion.
    frameworkMotion_ = !GetParam(framework::params::kMotionSens.name);

    for (const framework::CommonParameter& common : framework::commonParameters(
             {frameworkMotion_, description_.relief, description_.defaultsProfile}))
        AddParam(framework::makeParam(*common.row, common.defaultValue));

    // Hosts show every parameter registered so far with its underscores as spaces; the name
    // keeps them, as it is also the programs' uniform.
    for (FFUInt32 i = 0; i < GetNumParams(); ++i) {
        std::string shown = GetParamInfo(i)->GetName();
        std::replace(shown.begin(), shown.end(), '_', ' ');
        SetParamDisplayName(i, shown);
    }

    fullVariant_ = framework::fullVariant(description_, frameworkMotion_, settings.brandOverlay);
    frameVariant_ = fullVariant_;
    SetFragmentShader(MainText(fullVariant_));
    if (settings.prePass) preText_ = framework::assemblePreText(description_.body);
    if (settings.statePass) stateText_ = framework::assembleStateText(description_.body);
}

std::string FXBase::MainText(const framework::MainVariant& variant) const {
    return framework::assembleMainText(description_.body, variant);
}

std::vector<framework::MainVariant> FXBase::CompiledVariants() const {
    return framework::compiledVariants(fullVariant_);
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
    // The SDK has compiled the full variant already, so the cache hands its program over.
    const std::vector<framework::MainVariant> variants = CompiledVariants();
    const bool mainReady = mainPrograms_.Compile(
        variants, [this](const auto& variant) { return WithFragmentHeader(MainText(variant)); });
    return mainReady && pipeline_.Init(*this) ? ffgl::kSuccess : ffgl::kFail;
}

framework::MainSwitchValues FXBase::FrameSwitchValues() const {
    return {.studio3D = ParamValue(framework::params::kStudio3D),
            .motionMode = ParamValue(framework::params::kMotionMode),
            .motion = ParamValue(framework::params::kMotion)};
}

bool FXBase::ShadesRelief() const {
    return framework::shadesRelief(fullVariant_, FrameSwitchValues());
}

void FXBase::ChooseMainProgram() {
    frameVariant_ = framework::frameVariant(fullVariant_, FrameSwitchValues());
    // The process call has set the host's uniforms on the SDK's program, which is the full
    // variant's.
    ffglex::FFGLShader& program = GetMainShader();
    if (program.GetGLID() != Effect::GetMainShader().GetGLID()) {
        ffglex::ScopedShaderBinding bind(program.GetGLID());
        SetHostUniforms(program);
    }
}

ffglex::FFGLShader& FXBase::GetMainShader() {
    return mainPrograms_.Program(frameVariant_);
}

FFResult FXBase::Render(ProcessOpenGLStruct* process, const ffglex::HostFrame& host) {
    ChooseMainProgram();
    return pipeline_.Render(*this, process, host) ? ffgl::kSuccess : ffgl::kFail;
}

void FXBase::Clean() {
    frameVariant_ = fullVariant_;
    mainPrograms_.Free();
    pipeline_.Clean();
}
