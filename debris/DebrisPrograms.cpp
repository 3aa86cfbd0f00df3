#include "debris/DebrisPrograms.h"

#include <algorithm>

#include "glsl/debris_atlas_frag.h"
#include "glsl/debris_render_frag.h"
#include "glsl/debris_sim_frag.h"
#include "glsl/debris_tiles_frag.h"
#include "glsl/fullscreen_vert.h"

namespace debris {

DebrisPrograms::Texts DebrisPrograms::FixedTexts() {
    return {.simulation = glsl::debris_sim_frag,
            .render = glsl::debris_render_frag,
            .atlas = glsl::debris_atlas_frag,
            .tiles = glsl::debris_tiles_frag};
}

std::string DebrisPrograms::RenderTextForShape(std::string_view render, int shape) {
    const std::size_t lineEnd = render.find('\n');
    const std::size_t split = lineEnd == std::string_view::npos ? render.size() : lineEnd + 1;
    std::string text(render.substr(0, split));
    if (lineEnd == std::string_view::npos) text += '\n';
    text += "#define DEBRIS_SHAPE " + std::to_string(std::clamp(shape, 0, kShapes - 1)) + "\n";
    text += render.substr(split);
    return text;
}

ffglex::FFGLShader& DebrisPrograms::Render(int shape) {
    return render_[static_cast<std::size_t>(std::clamp(shape, 0, kShapes - 1))];
}

const ffglex::FFGLShader& DebrisPrograms::Render(int shape) const {
    return render_[static_cast<std::size_t>(std::clamp(shape, 0, kShapes - 1))];
}

bool DebrisPrograms::Ensure(int shape, const Texts& texts) {
    if (IsReady(shape)) return true;
    if (failed_) return false;
    const std::string_view vertex = glsl::fullscreen_vert;
    const auto ready = [&](ffglex::FFGLShader& program, std::string_view text) {
        return program.IsReady() || program.Compile(vertex, text);
    };
    if (ready(simulation, texts.simulation) &&
        ready(Render(shape), RenderTextForShape(texts.render, shape)) &&
        ready(atlas, texts.atlas) && ready(tiles, texts.tiles))
        return true;
    FreePrograms();
    failed_ = true;
    return false;
}

void DebrisPrograms::Free() {
    FreePrograms();
    failed_ = false;
}

void DebrisPrograms::FreePrograms() {
    simulation.FreeGLResources();
    for (ffglex::FFGLShader& program : render_) program.FreeGLResources();
    atlas.FreeGLResources();
    tiles.FreeGLResources();
}

}  // namespace debris
