// A program of the full-screen vertex text and one fragment text, deleted with the object, and a
// deterministic value noise for test pictures.
#pragma once

#include <cstdint>
#include <string_view>

#include "tests/gl/GLTestFixture.h"

namespace gltest {

class FieldProgram {
public:
    explicit FieldProgram(std::string_view fragmentText)
        : id_(buildProgram(fullscreenVertexText(), fragmentText)) {}
    ~FieldProgram() { glDeleteProgram(id_); }
    FieldProgram(const FieldProgram&) = delete;
    FieldProgram& operator=(const FieldProgram&) = delete;

    operator GLuint() const { return id_; }

private:
    GLuint id_;
};

// A value in [0, 1) that depends only on (x, y, salt).
inline float noise(int x, int y, int salt) {
    uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u ^
                 static_cast<uint32_t>(salt) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xffffffu) / 16777216.0f;
}

}  // namespace gltest
