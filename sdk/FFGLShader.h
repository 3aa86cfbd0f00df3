// A GL program compiled from texts through the process-wide program cache, with uniform setters
// that remember each uniform's location.
#pragma once

#include <GL/glew.h>

#include <cassert>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "sdk/ProgramCache.h"

namespace ffglex {

class FFGLShader {
public:
    FFGLShader() = default;
    // The program reference goes in FreeGLResources, while its context is current.
    ~FFGLShader() { assert(!program_); }
    FFGLShader(const FFGLShader&) = delete;
    FFGLShader& operator=(const FFGLShader&) = delete;

    // Compiles and links (or adopts the cached program of the same texts in this context). A
    // compile error is written as one line, "<Stage> Shader error: " and the info log, to the
    // debugger output and the standard output. After a failure the wrapper holds no program.
    bool Compile(std::string_view vertexText, std::string_view fragmentText);
    bool Compile(std::string_view vertexText, std::string_view geometryText,
                 std::string_view fragmentText);
    void FreeGLResources();

    bool IsReady() const { return program_.program != 0; }
    GLuint GetGLID() const { return program_.program; }

    // Setters for the program in use (which must be this one); unknown names are ignored.
    void Set(const char* name, int value);
    void Set(const char* name, float value);
    void Set(const char* name, float x, float y);
    void Set(const char* name, float x, float y, float z, float w);
    // The values into a float array uniform, from its first element.
    void Set(const char* name, std::span<const float> values);

private:
    GLint Location(const char* name);
    bool Link(std::string_view vertexText, std::string_view geometryText,
              std::string_view fragmentText);

    ffglex::ProgramCache::Handle program_;
    std::unordered_map<std::string, GLint> locations_;
};

}  // namespace ffglex
