/*
 * Runs an effect's life cycle: InitGL builds the program, the quad and the effect's own resources,
 * ProcessOpenGL sets the frame's uniforms and calls Update and Render, and DeInitGL releases what
 * InitGL made. The names put in the fragment header and the uniforms set per frame come from the
 * same parameter list.
 */
#include "sdk/Plugin.h"

#include <vector>

#include "sdk/ScopedBindings.h"
#include "sdk/ShaderText.h"

namespace ffglqs {

FFResult Plugin::InitGL(const FFGLViewportStruct* viewport) {
    if (viewport == nullptr) return ffgl::kFail;
    // Stops at the first failure, so Init runs only once the program and the quad are ready.
    const bool ready = shader.Compile(effectVertexText(), WithFragmentHeader(fragmentShader_)) &&
                       quad.Initialise() && Init() == ffgl::kSuccess;
    if (!ready) {
        DeInitGL();
        return ffgl::kFail;
    }
    StoreViewport(*viewport);
    return ffgl::kSuccess;
}

// Can run twice after a failed InitGL, once from there and once from the dispatcher, so Clean must
// bear repeats and an Init that never ran.
FFResult Plugin::DeInitGL() {
    shader.FreeGLResources();
    quad.Release();
    Clean();
    return ffgl::kSuccess;
}

FFResult Plugin::ProcessOpenGL(ProcessOpenGLStruct* process, const ffglex::HostFrame& host) {
    if (!connected_) Connect();
    clock_.update(hostTime_);
    // Uniform setters act on the program in use, so binding comes first.
    ffglex::ScopedShaderBinding bind(shader.GetGLID());
    SetStandardUniforms(shader);
    SetParamUniforms(shader);
    Update();
    return Render(process, host);
}

void Plugin::SetStandardUniforms(ffglex::FFGLShader& program) {
    const FFGLViewportStruct& viewport = GetViewport();
    program.Set("time", clock_.time());
    program.Set("deltaTime", clock_.deltaTime());
    program.Set("frame", static_cast<int>(clock_.frame()));
    program.Set("resolution", static_cast<float>(viewport.width),
                static_cast<float>(viewport.height));
    program.Set("bpm", bpm_);
    program.Set("phase", barPhase_);
}

void Plugin::SetParamUniforms(ffglex::FFGLShader& program) {
    for (FFUInt32 i = 0; i < GetNumParams(); ++i) {
        const Param* param = GetParamInfo(i);
        if (param->GetType() != ffgl::kParamText)
            program.Set(param->GetName().c_str(), param->GetValue());
    }
}

std::string Plugin::WithFragmentHeader(std::string_view fragmentText) const {
    std::vector<std::string> names;
    for (FFUInt32 i = 0; i < GetNumParams(); ++i) {
        const Param* param = GetParamInfo(i);
        if (param->GetType() != ffgl::kParamText) names.push_back(param->GetName());
    }
    return withFragmentHeader(names, fragmentText);
}

}  // namespace ffglqs
