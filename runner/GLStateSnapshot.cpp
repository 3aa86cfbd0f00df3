/*
 * Reads a fixed set of context state into a value and reports how two such values differ. A caller
 * captures before and after the work it watches, with the same context current, and compares the
 * two. Capturing has to switch the active texture unit to reach each unit's binding, and then puts
 * it back. The report runs every field through one helper that prints nothing for equal values.
 */
#include "runner/GLStateSnapshot.h"

#include <sstream>

namespace runner {

namespace {

// Unary plus promotes to int, so a GLboolean, which is an unsigned char, prints as a number and
// not as a raw character.
template <typename T>
void printValue(std::ostream& out, const T& value) {
    out << +value;
}

// More specialised than the template above, so it is chosen for arrays; a viewport prints as (0,
// 0, 1280, 720).
template <typename T, std::size_t N>
void printValue(std::ostream& out, const std::array<T, N>& values) {
    out << '(';
    for (std::size_t i = 0; i < N; ++i) out << (i ? ", " : "") << +values[i];
    out << ')';
}

// Both printValue templates must be declared before this one: argument-dependent lookup would not
// find them for GLint or std::array.
template <typename T>
void compare(std::ostream& out, const char* name, const T& before, const T& after) {
    if (before == after) return;
    out << name << ": ";
    printValue(out, before);
    out << " -> ";
    printValue(out, after);
    out << '\n';
}

}  // namespace

GLStateSnapshot GLStateSnapshot::capture() {
    GLStateSnapshot s;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &s.drawFramebuffer_);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &s.readFramebuffer_);
    glGetIntegerv(GL_VIEWPORT, s.viewport_.data());
    glGetIntegerv(GL_CURRENT_PROGRAM, &s.program_);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &s.activeTexture_);
    for (int unit = 0; unit < kTextureUnits; ++unit) {
        // The binding query answers for the active unit only, so each unit is made active in turn.
        glActiveTexture(GL_TEXTURE0 + unit);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &s.textures2D_[unit]);
    }
    // Relies on the active unit having been read before the loop changed it.
    glActiveTexture(static_cast<GLenum>(s.activeTexture_));
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &s.vertexArray_);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &s.arrayBuffer_);
    s.blend_ = glIsEnabled(GL_BLEND);
    s.depthTest_ = glIsEnabled(GL_DEPTH_TEST);
    s.cullFace_ = glIsEnabled(GL_CULL_FACE);
    s.scissorTest_ = glIsEnabled(GL_SCISSOR_TEST);
    glGetBooleanv(GL_COLOR_WRITEMASK, s.colourMask_.data());
    glGetFloatv(GL_COLOR_CLEAR_VALUE, s.clearColour_.data());
    return s;
}

std::string GLStateSnapshot::describeDifference(const GLStateSnapshot& other) const {
    std::ostringstream out;
    compare(out, "draw framebuffer", drawFramebuffer_, other.drawFramebuffer_);
    compare(out, "read framebuffer", readFramebuffer_, other.readFramebuffer_);
    compare(out, "viewport", viewport_, other.viewport_);
    compare(out, "program", program_, other.program_);
    // The offset turns the enum into a unit number, so GL_TEXTURE3 is reported as 3.
    compare(out, "active texture unit", activeTexture_ - GL_TEXTURE0,
            other.activeTexture_ - GL_TEXTURE0);
    for (int unit = 0; unit < kTextureUnits; ++unit) {
        const std::string name = "2D texture on unit " + std::to_string(unit);
        compare(out, name.c_str(), textures2D_[unit], other.textures2D_[unit]);
    }
    compare(out, "vertex array", vertexArray_, other.vertexArray_);
    compare(out, "array buffer", arrayBuffer_, other.arrayBuffer_);
    compare(out, "blend", blend_, other.blend_);
    compare(out, "depth test", depthTest_, other.depthTest_);
    compare(out, "cull face", cullFace_, other.cullFace_);
    compare(out, "scissor test", scissorTest_, other.scissorTest_);
    compare(out, "colour mask", colourMask_, other.colourMask_);
    compare(out, "clear colour", clearColour_, other.clearColour_);
    return out.str();
}

}  // namespace runner
