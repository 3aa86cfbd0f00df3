// What the frame pipeline needs from the effect it runs: parameter values, the effect's
// description, the framework's switches and settings, the host's frame values, the main effect
// program with the quad it draws, the program texts of the optional passes, and the hooks called
// at fixed points of a frame.
// The framework base class implements it; the pipeline knows nothing else of the effect.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "framework/EffectDescription.h"
#include "framework/FrameworkSettings.h"
#include "framework/ParameterRow.h"
#include "pipeline/FrameInput.h"
#include "sdk/FFGLScreenQuad.h"
#include "sdk/FFGLShader.h"
#include "sdk/FFGLTypes.h"

namespace pipeline {

class FrameEffect {
public:
    // The current value of the parameter called `name`, or nothing when there is none.
    virtual std::optional<float> FindParamValue(std::string_view name) const = 0;
    // The current value of `row`'s parameter, or the row's default when the effect has none.
    float ParamValue(const framework::ParameterRow& row) const {
        return ParamValue(row, row.defaultValue);
    }
    float ParamValue(const framework::ParameterRow& row, float fallback) const {
        return FindParamValue(row.name).value_or(fallback);
    }

    virtual const framework::EffectDescription& GetDescription() const = 0;
    // Whether the framework registered the motion parameters and runs the motion analysis.
    virtual bool HasFrameworkMotion() const = 0;
    // Whether this frame's values switch relief shading on in the main program.
    virtual bool ShadesRelief() const = 0;
    virtual const framework::FrameworkSettings& GetSettings() const = 0;

    // The viewport the host gave at instantiation or its last resize.
    virtual const FFGLViewportStruct& GetViewport() const = 0;
    virtual double GetHostTime() const = 0;
    virtual float GetBarPhase() const = 0;

    // The main effect program, in use while the pipeline runs, and the full-screen quad.
    virtual ffglex::FFGLShader& GetMainShader() = 0;
    virtual const ffglex::FFGLScreenQuad& GetScreenQuad() const = 0;
    // The complete pre and state program texts (with the SDK header); empty when switched off.
    virtual std::string PreProgramText() const = 0;
    virtual std::string StateProgramText() const = 0;
    // Sends the SDK's standard uniforms and one uniform per parameter to `program`, which is in
    // use and declares them as the SDK header does (the pre, state and relief programs).
    virtual void SetHostUniforms(ffglex::FFGLShader& program) = 0;

    // With the main effect program in use and every framework input bound, just before the main
    // draw: the effect binds its own textures (framework::units::kEffect is left to it).
    virtual void BindEffectInputs() {}
    // Just after the main draw: undoes BindEffectInputs.
    virtual void UnbindEffectInputs() {}
    // The effect's own passes, first in the frame and timed in their own section, reading the
    // host's input picture; each sets its viewport and restores what it binds.
    virtual void DrawEffectPasses(const FrameInput& input) { static_cast<void>(input); }
    // Once per frame after the analysis fields are up to date and the viewport is restored.
    virtual void AfterFields() {}
    // Only with the brand overlay on, around the effect's own bindings.
    virtual void BindBrandInputs(GLuint program) { static_cast<void>(program); }
    virtual void UnbindBrandInputs() {}

protected:
    ~FrameEffect() = default;
};

}  // namespace pipeline
