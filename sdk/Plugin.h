// The quickstart layer over the plugin instance: parameters by name, the main effect program built
// from the fragment text with the SDK header, the full-screen quad, the frame clock, and the
// Init / Render / Clean life cycle that effects override.
#pragma once

#include <memory>
#include <string>

#include "sdk/FFGLPlugin.h"
#include "sdk/FFGLScreenQuad.h"
#include "sdk/FFGLShader.h"
#include "sdk/FrameClock.h"
#include "sdk/ParamOption.h"
#include "sdk/ParamRange.h"

namespace ffglqs {

class Plugin : public CFFGLPlugin {
public:
    ~Plugin() override = default;

    FFResult InitGL(const FFGLViewportStruct* viewport) override;
    FFResult DeInitGL() override;
    FFResult ProcessOpenGL(ProcessOpenGLStruct* process, const ffglex::HostFrame& host) override;

    // After the main effect program and the quad exist; 0 for success, -1 (kFail) for failure.
    virtual FFResult Init() { return ffgl::kSuccess; }
    // Called before each Render.
    virtual void Update() {}
    virtual FFResult Render(ProcessOpenGLStruct* process, const ffglex::HostFrame& host) = 0;
    virtual void Clean() {}

    // The parameter called exactly `name`, or empty.
    std::shared_ptr<Param> GetParam(std::string_view name) const { return FindParam(name); }
    using CFFGLPluginManager::AddParam;
    using CFFGLPluginManager::SetParamDisplayName;

    const ffglqs::FrameClock& GetClock() const { return clock_; }
    double GetHostTime() const { return hostTime_; }
    float GetBarPhase() const { return barPhase_; }

    // Sets `time`, `deltaTime`, `frame`, `resolution`, `bpm`, `phase` on a program in use.
    void SetStandardUniforms(ffglex::FFGLShader& program);
    // Sets one uniform per float-valued parameter, named after it, on a program in use.
    void SetParamUniforms(ffglex::FFGLShader& program);
    // The fragment text with the SDK header and this plugin's parameter uniforms in front.
    std::string WithFragmentHeader(std::string_view fragmentText) const;

    // The main effect program and the full-screen quad, made by InitGL.
    ffglex::FFGLShader& GetMainShader() { return shader; }
    const ffglex::FFGLScreenQuad& GetScreenQuad() const { return quad; }

protected:
    // The effect's fragment text; the SDK header is put in front of it when compiling.
    void SetFragmentShader(std::string text) { fragmentShader_ = std::move(text); }
    const std::string& GetFragmentShader() const { return fragmentShader_; }

    ffglex::FFGLShader shader;
    ffglex::FFGLScreenQuad quad;

private:
    std::string fragmentShader_;
    ffglqs::FrameClock clock_;
};

}  // namespace ffglqs
