/*
 * Uploads six fixed vertices and records their layout in a vertex array, so drawing needs only
 * that one binding. The calls need the GL context that owns the objects to be current, and
 * Release() must run before destruction.
 */
#include "sdk/FFGLScreenQuad.h"

namespace ffglex {

namespace {

// x, y, u, v per vertex.
constexpr GLfloat kVertices[] = {
    -1, -1, 0, 0, 1, -1, 1, 0, 1,  1, 1, 1,  //
    -1, -1, 0, 0, 1, 1,  1, 1, -1, 1, 0, 1,
};

}  // namespace

bool FFGLScreenQuad::Initialise() {
    // Without this, a repeated call would overwrite the old names and leak their objects.
    Release();
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    if (vertexArray_ == 0 || vertexBuffer_ == 0) {
        Release();
        return false;
    }
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof kVertices, kVertices, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(GLfloat), nullptr);
    glEnableVertexAttribArray(1);
    // Each vertex takes 16 bytes; its texture coordinate starts at byte 8, after two position
    // floats.
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(GLfloat),
                          reinterpret_cast<const void*>(2 * sizeof(GLfloat)));
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return true;
}

void FFGLScreenQuad::Draw() const {
    if (vertexArray_ == 0) return;
    glBindVertexArray(vertexArray_);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glBindVertexArray(0);
}

void FFGLScreenQuad::Release() {
    if (vertexArray_ != 0) glDeleteVertexArrays(1, &vertexArray_);
    if (vertexBuffer_ != 0) glDeleteBuffers(1, &vertexBuffer_);
    vertexArray_ = 0;
    vertexBuffer_ = 0;
}

}  // namespace ffglex
