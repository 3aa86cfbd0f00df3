// The base class of every effect of the family. An effect registers its own parameters, then
// calls SetupFramework once; from then on the framework owns the common parameters, the assembled
// program texts, the analysis programs and targets, and the per-frame pipeline, which calls the
// five hooks below at fixed points.
#pragma once

#include <optional>
#include <string>

#include "framework/FrameworkSettings.h"
#include "pipeline/FramePipeline.h"
#include "sdk/Effect.h"

class FXBase : public ffglqs::Effect {
public:
    FXBase();
    ~FXBase() override = default;

    FFResult Init() override;
    FFResult Render(ProcessOpenGLStruct* process) override;
    void Clean() override;

    // With the main effect program in use and every framework input bound, just before the main
    // draw: an effect binds its own textures (texture unit 2 is left to it).
    virtual void BindEffectInputs() {}
    // Just after the main draw: undoes BindEffectInputs.
    virtual void UnbindEffectInputs() {}
    // Once per frame after the analysis fields are up to date and the viewport is restored.
    virtual void AfterFields() {}
    // Only with the brand overlay on, around the effect's own bindings.
    virtual void BindBrandInputs(GLuint program) { static_cast<void>(program); }
    virtual void UnbindBrandInputs() {}

    bool HasFrameworkMotion() const { return frameworkMotion_; }
    bool HasGenericInertia() const { return genericInertia_; }
    int GetAutoMaterial() const { return autoMaterial_; }
    const framework::FrameworkSettings& GetSettings() const { return settings; }
    const std::string& GetPreText() const { return preText_; }
    const std::string& GetStateText() const { return stateText_; }
    const std::string& GetMainText() const { return GetFragmentShader(); }
    // The per-frame pipeline's targets and state, read-only (for tests and diagnostics).
    const pipeline::FramePipeline& GetPipeline() const { return pipeline_; }

    // The current value of the parameter called `name`, or nothing when there is none.
    std::optional<float> FindParamValue(const char* name) const;
    float ParamValue(const char* name, float fallback) const {
        return FindParamValue(name).value_or(fallback);
    }

protected:
    // `body`: the effect's fragment text with `void main()` reading `i_uv`. `withRelief` non-zero
    // adds Studio_3D; `autoMaterial` is the debris material used for "Auto"; `defaultsProfile`
    // picks the defaults of Scope and Mask_Source.
    void SetupFramework(const std::string& body, int withRelief, int autoMaterial,
                        int defaultsProfile);

    framework::FrameworkSettings settings;

private:
    bool frameworkMotion_ = false;
    bool genericInertia_ = false;
    int autoMaterial_ = 0;
    std::string preText_;
    std::string stateText_;
    pipeline::FramePipeline pipeline_;
};
