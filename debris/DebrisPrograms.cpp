/*
 * Assembles the GLSL texts of the debris passes and compiles them on demand. FixedTexts inserts
 * the piece layout and shared code into the embedded shaders, and TextForMaterial then adds one
 * material's constants to both halves of the piece program. Ensure compiles whatever the requested
 * material still lacks, so piece programs accumulate as materials are used. A failure frees the
 * whole set and sets a latch that stops further attempts until Free.
 */
#include "debris/DebrisPrograms.h"

#include <cstdio>
#include <initializer_list>

#include "debris/PieceLayout.h"
#include "glsl/debris_atlas_frag.h"
#include "glsl/debris_composite_frag.h"
#include "glsl/debris_hash.h"
#include "glsl/debris_piece_quad_vert.h"
#include "glsl/debris_piece_reach.h"
#include "glsl/debris_pieces_frag.h"
#include "glsl/debris_sim_frag.h"
#include "glsl/fullscreen_vert.h"

namespace debris {

namespace {

// `text` with `insert` put after its first line, the version line.
std::string afterVersionLine(std::string_view text, std::string_view insert) {
    // GLSL wants the version directive ahead of everything but comments and blank space, so
    // inserted text can't simply be prepended. Without any newline the whole text counts as the
    // first line and gets one appended.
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
    // Nine digits after the point make ten significant ones, and nine are enough to restore a
    // float exactly. The exponent form also keeps whole values floating-point in GLSL: 2 prints as
    // 2.000000000e+00.
    char text[32];
    std::snprintf(text, sizeof text, "%.9e", static_cast<double>(value));
    return text;
}

// The per-piece values are written by the quad program and read by the piece program.
constexpr std::string_view kWritePieceValues = "#define PIECE_STORAGE out\n";
// This define must stand ahead of debris_piece_reach in the assembled text, which the order of the
// lists in FixedTexts ensures.
constexpr std::string_view kReadPieceValues = "#define PIECE_STORAGE in\n";

std::size_t materialIndex(Material material) {
    return static_cast<std::size_t>(framework::materialNumber(material));
}

// A debris text as compiled: the piece layout, then the shared code it uses, if any.
std::string assemble(std::string_view file, std::initializer_list<std::string_view> shared = {}) {
    // The shared pieces are appended in list order, so a later one may depend on an earlier one.
    std::string insert(piecePrelude());
    for (const std::string_view text : shared) insert += text;
    return afterVersionLine(file, insert);
}

}  // namespace

DebrisPrograms::Texts DebrisPrograms::FixedTexts() {
    // The strings are static because Texts holds only views: they are built on the first call and
    // outlive each returned value.
    static const std::string simulation = assemble(glsl::debris_sim_frag, {glsl::debris_hash});
    static const std::string pieces = assemble(
        glsl::debris_pieces_frag, {glsl::debris_hash, kReadPieceValues, glsl::debris_piece_reach});
    static const std::string pieceQuad =
        assemble(glsl::debris_piece_quad_vert, {kWritePieceValues, glsl::debris_piece_reach});
    static const std::string atlas = assemble(glsl::debris_atlas_frag);
    return {.simulation = simulation,
            .pieces = pieces,
            .pieceQuad = pieceQuad,
            .atlas = atlas,
            .composite = glsl::debris_composite_frag};
}

std::string DebrisPrograms::TextForMaterial(std::string_view text, Material material) {
    const MaterialPreset& m = materialPreset(material);
    const struct {
        const char* name;
        float value;
    } values[] = {{"mLife", m.life},     {"mTwinkle", m.twinkle}, {"mAdditive", m.additive},
                  {"mQuant", m.quant},   {"mFlutW", m.flutW},     {"mStretch", m.stretch},
                  {"mExpand", m.expand}, {"mFlutA", m.flutA}};
    // Applied to an already assembled text, these lines land between the version line and the
    // piece layout, so the code after them can use the constants and test DEBRIS_MATERIAL in the
    // preprocessor.
    std::string constants = "#define DEBRIS_MATERIAL " +
                            std::to_string(framework::materialNumber(material)) +
                            "\nconst int mShape = " + std::to_string(m.shape) + ";\n";
    for (const auto& v : values)
        constants += "const float " + std::string(v.name) + " = " + floatLiteral(v.value) + ";\n";
    return afterVersionLine(text, constants);
}

ffglex::FFGLShader& DebrisPrograms::Pieces(Material material) {
    return pieces_[materialIndex(material)];
}

const ffglex::FFGLShader& DebrisPrograms::Pieces(Material material) const {
    return pieces_[materialIndex(material)];
}

bool DebrisPrograms::Ensure(Material material, const Texts& texts) {
    // Readiness is tested before the latch, so a call with nothing to compile returns without
    // building any material text.
    if (IsReady(material)) return true;
    if (failed_) return false;
    const auto ready = [](ffglex::FFGLShader& program, std::string_view text,
                          std::string_view vertex = glsl::fullscreen_vert) {
        return program.IsReady() || program.Compile(vertex, text);
    };
    // The chain stops at the first failure, leaving later programs untried. The temporary material
    // strings live until the whole condition is evaluated, so the views handed to Compile stay
    // valid.
    if (ready(simulation, texts.simulation) &&
        ready(Pieces(material), TextForMaterial(texts.pieces, material),
              TextForMaterial(texts.pieceQuad, material)) &&
        ready(atlas, texts.atlas) && ready(composite, texts.composite))
        return true;
    // This also drops piece programs of other materials that had compiled. FreePrograms is used
    // rather than Free, which would clear the latch.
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
    for (ffglex::FFGLShader& program : pieces_) program.FreeGLResources();
    atlas.FreeGLResources();
    composite.FreeGLResources();
}

}  // namespace debris
