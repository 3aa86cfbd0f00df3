#include "debris/DebrisPrograms.h"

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

bool DebrisPrograms::Ensure(const Texts& texts) {
    if (IsReady()) return true;
    if (failed_) return false;
    const std::string_view vertex = glsl::fullscreen_vert;
    if (simulation.Compile(vertex, texts.simulation) && render.Compile(vertex, texts.render) &&
        atlas.Compile(vertex, texts.atlas) && tiles.Compile(vertex, texts.tiles))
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
    render.FreeGLResources();
    atlas.FreeGLResources();
    tiles.FreeGLResources();
}

}  // namespace debris
