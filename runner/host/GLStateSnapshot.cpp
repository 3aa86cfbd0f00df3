/*
 * Reads a fixed list of GL state from the current context into named lists of numbers, so that two
 * captures can be compared and their differences printed. The small readers below widen GL's
 * integers, floats and booleans to double, which gives every field one form. capture() appends the
 * fields in the same order each time, and describeDifference() depends on that order because it
 * pairs fields by position. A GL context must be current and GLEW's entry points loaded before
 * capture() runs.
 */
#include "runner/host/GLStateSnapshot.h"

#include <GL/glew.h>

#include <sstream>
#include <utility>

namespace runner {

namespace {

// count must be at least the number of values GL writes for the name, for example 4 for
// GL_VIEWPORT, because glGetIntegerv is given no buffer size and would write past the end.
std::vector<double> integers(GLenum name, int count = 1) {
    std::vector<GLint> read(static_cast<std::size_t>(count));
    glGetIntegerv(name, read.data());
    return {read.begin(), read.end()};
}

std::vector<double> floats(GLenum name, int count) {
    std::vector<GLfloat> read(static_cast<std::size_t>(count));
    glGetFloatv(name, read.data());
    return {read.begin(), read.end()};
}

std::vector<double> booleans(GLenum name, int count) {
    std::vector<GLboolean> read(static_cast<std::size_t>(count));
    glGetBooleanv(name, read.data());
    return {read.begin(), read.end()};
}

std::vector<double> enabled(GLenum capability) {
    return {glIsEnabled(capability) ? 1.0 : 0.0};
}

// A single value prints bare, as 7; several print in brackets, as (0, 0, 640, 480).
void print(std::ostream& out, const std::vector<double>& values) {
    if (values.size() == 1) {
        out << values.front();
        return;
    }
    out << '(';
    for (std::size_t i = 0; i < values.size(); ++i) out << (i ? ", " : "") << values[i];
    out << ')';
}

}  // namespace

GLStateSnapshot GLStateSnapshot::capture() {
    GLStateSnapshot s;
    auto add = [&s](std::string name, std::vector<double> values) {
        s.fields_.push_back({std::move(name), std::move(values)});
    };
    add("draw framebuffer", integers(GL_DRAW_FRAMEBUFFER_BINDING));
    add("read framebuffer", integers(GL_READ_FRAMEBUFFER_BINDING));
    add("viewport", integers(GL_VIEWPORT, 4));
    add("program", integers(GL_CURRENT_PROGRAM));

    // GL reports the unit as an enum, so GL_TEXTURE3 is recorded as 3. The raw value is kept to
    // restore the unit after the loop.
    GLint activeUnit = GL_TEXTURE0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &activeUnit);
    add("active texture unit", {static_cast<double>(activeUnit - GL_TEXTURE0)});
    for (int unit = 0; unit < kTextureUnits; ++unit) {
        // Texture and sampler binding queries answer for the active unit only, so each unit has to
        // be made active before it is read.
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
        add("2D texture on unit " + std::to_string(unit), integers(GL_TEXTURE_BINDING_2D));
        add("sampler on unit " + std::to_string(unit), integers(GL_SAMPLER_BINDING));
    }
    // Without this the capture itself would leave unit 15 active and disturb the state it reports
    // on.
    glActiveTexture(static_cast<GLenum>(activeUnit));

    // The element buffer belongs to the vertex array bound now, the host's.
    add("vertex array", integers(GL_VERTEX_ARRAY_BINDING));
    add("element buffer", integers(GL_ELEMENT_ARRAY_BUFFER_BINDING));
    add("array buffer", integers(GL_ARRAY_BUFFER_BINDING));

    // Each name becomes the field's label in the printed difference; the value is 1 for enabled
    // and 0 for disabled.
    const std::pair<const char*, GLenum> capabilities[] = {
        {"blend", GL_BLEND},
        {"depth test", GL_DEPTH_TEST},
        {"stencil test", GL_STENCIL_TEST},
        {"cull face", GL_CULL_FACE},
        {"scissor test", GL_SCISSOR_TEST},
        {"sRGB framebuffer", GL_FRAMEBUFFER_SRGB},
        {"program point size", GL_PROGRAM_POINT_SIZE},
        {"rasterizer discard", GL_RASTERIZER_DISCARD},
        {"colour logic op", GL_COLOR_LOGIC_OP},
    };
    for (const auto& [name, capability] : capabilities) add(name, enabled(capability));

    add("blend source rgb", integers(GL_BLEND_SRC_RGB));
    add("blend destination rgb", integers(GL_BLEND_DST_RGB));
    add("blend source alpha", integers(GL_BLEND_SRC_ALPHA));
    add("blend destination alpha", integers(GL_BLEND_DST_ALPHA));
    add("blend equation rgb", integers(GL_BLEND_EQUATION_RGB));
    add("blend equation alpha", integers(GL_BLEND_EQUATION_ALPHA));
    add("blend colour", floats(GL_BLEND_COLOR, 4));
    add("scissor box", integers(GL_SCISSOR_BOX, 4));
    add("colour mask", booleans(GL_COLOR_WRITEMASK, 4));
    add("depth mask", booleans(GL_DEPTH_WRITEMASK, 1));
    // Room for a front and a back mode; an element the driver does not write stays 0 from the
    // vector's initialisation.
    add("polygon mode", integers(GL_POLYGON_MODE, 2));
    add("clear colour", floats(GL_COLOR_CLEAR_VALUE, 4));

    add("pack alignment", integers(GL_PACK_ALIGNMENT));
    add("pack row length", integers(GL_PACK_ROW_LENGTH));
    add("pack skip rows", integers(GL_PACK_SKIP_ROWS));
    add("pack skip pixels", integers(GL_PACK_SKIP_PIXELS));
    add("pixel pack buffer", integers(GL_PIXEL_PACK_BUFFER_BINDING));
    add("unpack alignment", integers(GL_UNPACK_ALIGNMENT));
    add("unpack row length", integers(GL_UNPACK_ROW_LENGTH));
    add("unpack skip rows", integers(GL_UNPACK_SKIP_ROWS));
    add("unpack skip pixels", integers(GL_UNPACK_SKIP_PIXELS));
    add("pixel unpack buffer", integers(GL_PIXEL_UNPACK_BUFFER_BINDING));
    return s;
}

std::string GLStateSnapshot::describeDifference(const GLStateSnapshot& other) const {
    std::ostringstream out;
    // Stops at the shorter list, so a default-constructed snapshot, which has no fields, gives an
    // empty text against a captured one even though == says they differ.
    for (std::size_t i = 0; i < fields_.size() && i < other.fields_.size(); ++i) {
        if (fields_[i] == other.fields_[i]) continue;
        out << fields_[i].name << ": ";
        print(out, fields_[i].values);
        out << " -> ";
        print(out, other.fields_[i].values);
        out << '\n';
    }
    return out.str();
}

}  // namespace runner
