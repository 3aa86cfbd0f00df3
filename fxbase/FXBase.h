// The base class of every effect of the family. An effect registers its own parameters, then
// calls SetupFramework once; from then on the framework owns the common parameters, the assembled
// program texts, the analysis programs and targets, and the per-frame pipeline, which calls the
// five hooks of pipeline::FrameEffect at fixed points.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "framework/EffectDescription.h"
#include "framework/FrameworkSettings.h"
#include "framework/MainPrograms.h"
#include "framework/MainVariant.h"
#include "pipeline/FrameEffect.h"
#include "pipeline/FramePipeline.h"
#include "sdk/Effect.h"

class FXBase : public ffglqs::Effect, public pipeline::FrameEffect {
public:
    FXBase();
    ~FXBase() override = default;

    FFResult Init() override;
    FFResult Render(ProcessOpenGLStruct* process, const ffglex::HostFrame& host) override;
    void Clean() override;

    const framework::EffectDescription& GetDescription() const override { return description_; }
    bool HasFrameworkMotion() const override { return frameworkMotion_; }
    bool ShadesRelief() const override;
    const framework::FrameworkSettings& GetSettings() const override { return settings; }
    const std::string& GetPreText() const { return preText_; }
    const std::string& GetStateText() const { return stateText_; }
    // The main text of the full variant, as the SDK compiles it.
    const std::string& GetMainText() const { return GetFragmentShader(); }
    // The main text of any variant, from the effect's body.
    std::string MainText(const framework::MainVariant& variant) const;
    // The variant with every block the effect has, and the variants its renderer compiles.
    const framework::MainVariant& GetFullVariant() const { return fullVariant_; }
    std::vector<framework::MainVariant> CompiledVariants() const;
    // The per-frame pipeline's targets and state, read-only (for tests and diagnostics).
    const pipeline::FramePipeline& GetPipeline() const { return pipeline_; }

    std::optional<float> FindParamValue(std::string_view name) const override;
    using pipeline::FrameEffect::ParamValue;

    // The frame values and programs the pipeline reads, as the SDK layer keeps them.
    const FFGLViewportStruct& GetViewport() const override { return Effect::GetViewport(); }
    double GetHostTime() const override { return Effect::GetHostTime(); }
    float GetBarPhase() const override { return Effect::GetBarPhase(); }
    // Chooses this frame's main variant from the parameter values and, when its program is not
    // the SDK's, sets the host's uniforms on it; Render does so before the pipeline runs.
    void ChooseMainProgram();
    // The program of this (or the latest) frame's variant, or the full one when that variant did
    // not compile.
    ffglex::FFGLShader& GetMainShader() override;
    const ffglex::FFGLScreenQuad& GetScreenQuad() const override { return Effect::GetScreenQuad(); }
    std::string PreProgramText() const override;
    std::string StateProgramText() const override;
    void SetHostUniforms(ffglex::FFGLShader& program) override;

protected:
    // `body`: the effect's fragment text with `void main()` reading `i_uv`. `withRelief` non-zero
    // adds Studio_3D; `autoMaterial` is the debris material used for "Auto"; `defaultsProfile`
    // picks the defaults of Scope and Mask_Source (see framework::describeEffect).
    void SetupFramework(const std::string& body, int withRelief, int autoMaterial,
                        int defaultsProfile);
    // Registers the common parameters after the effect's own and builds the program texts.
    void SetupFramework(const framework::EffectDescription& description);

    framework::FrameworkSettings settings;

private:
    // The parameter values with which the main wrapper switches its relief and reveal blocks.
    framework::MainSwitchValues FrameSwitchValues() const;

    framework::EffectDescription description_;
    // Decided by the parameter table, not by the description: the framework registers the motion
    // parameters only when the effect did not register its own Motion_Sens before the setup.
    bool frameworkMotion_ = false;
    std::string preText_;
    std::string stateText_;
    framework::MainVariant fullVariant_;
    framework::MainVariant frameVariant_;
    framework::MainPrograms mainPrograms_;
    pipeline::FramePipeline pipeline_;
};
