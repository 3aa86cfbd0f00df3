// The GL state a host relies on across a plugin call: framebuffer bindings, viewport, program,
// the 2D texture and sampler on each of units 0..15 and the active unit, vertex array and its
// buffers, the enables, blending, scissor box, write masks, polygon mode, clear colour and the
// pixel pack and unpack state. Read field by field, independently of what the plugin restores.
#pragma once

#include <string>
#include <vector>

namespace runner {

class GLStateSnapshot {
public:
    static constexpr int kTextureUnits = 16;

    // Reads the state of the current context. Leaves the context as it found it.
    static GLStateSnapshot capture();

    bool operator==(const GLStateSnapshot&) const = default;
    // One line per field that differs, "name: this -> other"; empty when equal.
    std::string describeDifference(const GLStateSnapshot& other) const;

private:
    struct Field {
        std::string name;
        std::vector<double> values;  // exact for every GLint, GLboolean and GLfloat
        bool operator==(const Field&) const = default;
    };

    std::vector<Field> fields_;
};

}  // namespace runner
