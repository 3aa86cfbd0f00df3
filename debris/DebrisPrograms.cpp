#include "debris/DebrisPrograms.h"

#include <algorithm>

#include "debris/PieceLayout.h"
#include "glsl/debris_atlas_frag.h"
#include "glsl/debris_piece_reach.h"
#include "glsl/debris_render_frag.h"
#include "glsl/debris_sim_frag.h"
#include "glsl/debris_tiles_frag.h"
#include "glsl/fullscreen_vert.h"

namespace debris {

namespace {

// `text` with `insert` put after its first line, the version line.
std::string afterVersionLine(std::string_view text, std::string_view insert) {
    const std::size_t lineEnd = text.find('\n');
    const std::size_t split = lineEnd == std::string_view::npos ? text.size() : lineEnd + 1;
    std::string result(text.substr(0, split));
    if (lineEnd == std::string_view::npos) result += '\n';
    result += insert;
    result += text.substr(split);
    return result;
}

// A debris text as compiled: the piece layout, then the shared piece code it uses, if any.
std::string assemble(std::string_view file, std::string_view shared = {}) {
    return afterVersionLine(file, std::string(piecePrelude()) + std::string(shared));
}

}  // namespace

DebrisPrograms::Texts DebrisPrograms::FixedTexts() {
    static const std::string simulation = assemble(glsl::debris_sim_frag);
    static const std::string render = assemble(glsl::debris_render_frag, glsl::debris_piece_reach);
    static const std::string atlas = assemble(glsl::debris_atlas_frag);
    static const std::string tiles = assemble(glsl::debris_tiles_frag, glsl::debris_piece_reach);
    return {.simulation = simulation, .render = render, .atlas = atlas, .tiles = tiles};
}

std::string DebrisPrograms::RenderTextForShape(std::string_view render, int shape) {
    return afterVersionLine(
        render, "#define DEBRIS_SHAPE " + std::to_string(std::clamp(shape, 0, kShapes - 1)) + "\n");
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
