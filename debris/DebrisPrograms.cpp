#include "debris/DebrisPrograms.h"

#include <cstdio>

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

// `value` as a GLSL float literal that reads back as exactly the same float.
std::string floatLiteral(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9e", static_cast<double>(value));
    return text;
}

std::size_t materialIndex(Material material) {
    return static_cast<std::size_t>(framework::materialNumber(material));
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

std::string DebrisPrograms::TextForMaterial(std::string_view text, Material material) {
    const MaterialPreset& m = materialPreset(material);
    const struct {
        const char* name;
        float value;
    } values[] = {{"mLife", m.life},     {"mTwinkle", m.twinkle}, {"mAdditive", m.additive},
                  {"mQuant", m.quant},   {"mFlutW", m.flutW},     {"mStretch", m.stretch},
                  {"mExpand", m.expand}, {"mFlutA", m.flutA}};
    std::string constants = "#define DEBRIS_MATERIAL " +
                            std::to_string(framework::materialNumber(material)) +
                            "\nconst int mShape = " + std::to_string(m.shape) + ";\n";
    for (const auto& v : values)
        constants += "const float " + std::string(v.name) + " = " + floatLiteral(v.value) + ";\n";
    return afterVersionLine(text, constants);
}

ffglex::FFGLShader& DebrisPrograms::Render(Material material) {
    return render_[materialIndex(material)];
}

const ffglex::FFGLShader& DebrisPrograms::Render(Material material) const {
    return render_[materialIndex(material)];
}

bool DebrisPrograms::Ensure(Material material, const Texts& texts) {
    if (IsReady(material)) return true;
    if (failed_) return false;
    const std::string_view vertex = glsl::fullscreen_vert;
    const auto ready = [&](ffglex::FFGLShader& program, std::string_view text) {
        return program.IsReady() || program.Compile(vertex, text);
    };
    if (ready(simulation, texts.simulation) &&
        ready(Render(material), TextForMaterial(texts.render, material)) &&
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
