// Two triangles over clip space -1..1 with texture coordinates 0..1 (origin bottom left):
// position at attribute 0, texture coordinate at attribute 1.
#pragma once

#include <GL/glew.h>

#include <cassert>

namespace ffglex {

class FFGLScreenQuad {
public:
    FFGLScreenQuad() = default;
    ~FFGLScreenQuad() { assert(vertexArray_ == 0 && vertexBuffer_ == 0); }  // Release ran
    FFGLScreenQuad(const FFGLScreenQuad&) = delete;
    FFGLScreenQuad& operator=(const FFGLScreenQuad&) = delete;

    bool Initialise();
    void Draw() const;
    void Release();
    bool IsReady() const { return vertexArray_ != 0; }

private:
    GLuint vertexArray_ = 0;
    GLuint vertexBuffer_ = 0;
};

}  // namespace ffglex
