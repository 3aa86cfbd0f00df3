// Two triangles over clip space -1..1 with texture coordinates 0..1 (origin bottom left):
// position at attribute 0, texture coordinate at attribute 1.
#pragma once

#include <GL/glew.h>

namespace ffglex {

class FFGLScreenQuad {
public:
    bool Initialise();
    void Draw() const;
    void Release();
    bool IsReady() const { return vertexArray_ != 0; }

private:
    GLuint vertexArray_ = 0;
    GLuint vertexBuffer_ = 0;
};

}  // namespace ffglex
