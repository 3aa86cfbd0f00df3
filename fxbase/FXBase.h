// The base class of every effect of the family. An effect registers its own parameters, then
// calls SetupFramework once; from then on the framework owns the common parameters, the assembled
// program texts, the analysis programs and targets, and the per-frame pipeline, which calls the
// five hooks of pipeline::FrameEffect at fixed points.
#pragma once

#include <optional>
#include <string>

#include "framework/FrameworkSettings.h"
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

    bool HasFrameworkMotion() const override { return frameworkMotion_; }
    bool HasGenericInertia() const override { return genericInertia_; }
    bool ShadesRelief() const override;
    int GetAutoMaterial() const override { return autoMaterial_; }
    const framework::FrameworkSettings& GetSettings() const override { return settings; }
    const std::string& GetPreText() const { return preText_; }
    const std::string& GetStateText() const { return stateText_; }
    const std::string& GetMainText() const { return GetFragmentShader(); }
    // The main text without relief shading and motion reveal, for frames that use neither; empty
    // when the effect has neither.
    const std::string& GetLeanMainText() const { return leanMainText_; }
    // The per-frame pipeline's targets and state, read-only (for tests and diagnostics).
    const pipeline::FramePipeline& GetPipeline() const { return pipeline_; }

    std::optional<float> FindParamValue(std::string_view name) const override;
    using pipeline::FrameEffect::ParamValue;

    // The frame values and programs the pipeline reads, as the SDK layer keeps them.
    const FFGLViewportStruct& GetViewport() const override { return Effect::GetViewport(); }
    double GetHostTime() const override { return Effect::GetHostTime(); }
    float GetBarPhase() const override { return Effect::GetBarPhase(); }
    // Chooses this frame's main program from the parameter values and, for the lean one, sets the
    // host's uniforms on it; Render does so before the pipeline runs.
    void ChooseMainProgram();
    // The main program of this (or the latest) frame: the lean one while the frame uses neither
    // relief shading nor motion reveal and it compiled, else the full one.
    ffglex::FFGLShader& GetMainShader() override;
    const ffglex::FFGLScreenQuad& GetScreenQuad() const override { return Effect::GetScreenQuad(); }
    std::string PreProgramText() const override;
    std::string StateProgramText() const override;
    void SetHostUniforms(ffglex::FFGLShader& program) override;

protected:
    // `body`: the effect's fragment text with `void main()` reading `i_uv`. `withRelief` non-zero
    // adds Studio_3D; `autoMaterial` is the debris material used for "Auto"; `defaultsProfile`
    // picks the defaults of Scope and Mask_Source.
    void SetupFramework(const std::string& body, int withRelief, int autoMaterial,
                        int defaultsProfile);

    framework::FrameworkSettings settings;

private:
    // Whether this frame's values switch on the relief or the motion reveal of the main wrapper.
    bool UsesReliefOrReveal() const;

    bool frameworkMotion_ = false;
    bool genericInertia_ = false;
    bool relief_ = false;
    int autoMaterial_ = 0;
    std::string preText_;
    std::string stateText_;
    // A shader does not skip a branch its uniforms switch off on every GPU (a CPU rasteriser runs
    // both sides), so frames that use neither feature draw with a program that lacks them.
    std::string leanMainText_;
    ffglex::FFGLShader leanMainShader_;
    bool leanThisFrame_ = false;
    pipeline::FramePipeline pipeline_;
};
