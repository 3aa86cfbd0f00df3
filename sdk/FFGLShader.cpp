/*
 * Turns shader texts into a linked program and sets its uniforms by name. Compile() first asks
 * ProgramCache for a program under the current context and a key made from the texts, and calls
 * Link() only on a miss, handing the result to the cache. Uniform locations are remembered per
 * object until FreeGLResources() drops them with the program. A GL context must be current
 * throughout.
 */
#include "sdk/FFGLShader.h"

#include <cstdio>
#include <vector>

#include "platform/ContextKey.h"
#include "platform/DebuggerOutput.h"

namespace ffglex {

namespace {

void reportError(const char* stagePrefix, std::string log) {
    // Flattens a multi-line log into one output line: "a\nb\n" becomes "a b".
    for (char& c : log)
        if (c == '\n' || c == '\r') c = ' ';
    while (!log.empty() && log.back() == ' ') log.pop_back();
    const std::string line = std::string(stagePrefix) + log;
    platform::writeDebuggerOutput(line);
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

GLuint compileStage(GLenum stage, std::string_view text, const char* errorPrefix) {
    const GLuint shader = glCreateShader(stage);
    if (shader == 0) return 0;
    const char* source = text.data();
    // The length is passed explicitly because a string_view need not end in NUL.
    const GLint length = static_cast<GLint>(text.size());
    glShaderSource(shader, 1, &source, &length);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    GLint logLength = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &logLength);
    // At least one zero byte is allocated, so an empty log still reads as a valid empty string.
    std::vector<char> log(static_cast<size_t>(logLength > 0 ? logLength : 1), '\0');
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    reportError(errorPrefix, log.data());
    glDeleteShader(shader);
    return 0;
}

}  // namespace

bool FFGLShader::Compile(std::string_view vertexText, std::string_view fragmentText) {
    return Compile(vertexText, {}, fragmentText);
}

bool FFGLShader::Compile(std::string_view vertexText, std::string_view geometryText,
                         std::string_view fragmentText) {
    // Returns before anything is released, so a call with an empty vertex or fragment text leaves
    // the previous program in place. An empty geometry text just means no such stage.
    if (vertexText.empty() || fragmentText.empty()) return false;
    // Gives up the old program and its locations before program_ is overwritten below.
    FreeGLResources();
    const platform::ContextKey context = platform::currentContextKey();
    std::string key = ffglex::ProgramCache::makeKey(vertexText, geometryText, fragmentText);
    program_ = ffglex::ProgramCache::acquire(context, key);
    if (program_) return true;
    if (!Link(vertexText, geometryText, fragmentText)) return false;
    // Link() left the bare program name in program_; the entry returned by the cache replaces it.
    program_ = ffglex::ProgramCache::insert(context, std::move(key), program_.program);
    return true;
}

bool FFGLShader::Link(std::string_view vertexText, std::string_view geometryText,
                      std::string_view fragmentText) {
    // The stages are all compiled before any result is checked, so one run reports the errors of
    // each broken stage.
    GLuint stages[3] = {
        compileStage(GL_VERTEX_SHADER, vertexText, "Vertex Shader error: "),
        geometryText.empty()
            ? 0u
            : compileStage(GL_GEOMETRY_SHADER, geometryText, "Geometry Shader error: "),
        compileStage(GL_FRAGMENT_SHADER, fragmentText, "Fragment Shader error: "),
    };
    // A zero geometry stage counts as failure only when a geometry text was given.
    const bool compiled = stages[0] != 0 && stages[2] != 0 && (geometryText.empty() || stages[1]);
    GLuint program = compiled ? glCreateProgram() : 0;
    if (program != 0) {
        for (GLuint stage : stages)
            if (stage != 0) glAttachShader(program, stage);
        // Attribute bindings take effect at link time, so they must precede glLinkProgram.
        // Locations 0 and 1 match the position and texture coordinate of FFGLScreenQuad.
        glBindAttribLocation(program, 0, "vPosition");
        glBindAttribLocation(program, 1, "vUV");
        glLinkProgram(program);
        GLint ok = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (ok != GL_TRUE) {
            GLint logLength = 0;
            glGetProgramiv(program, GL_INFO_LOG_LENGTH, &logLength);
            std::vector<char> log(static_cast<size_t>(logLength > 0 ? logLength : 1), '\0');
            glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
            reportError("Program link error: ", log.data());
            glDeleteProgram(program);
            program = 0;
        }
    }
    // Also runs after a failure, freeing the stages that did compile. A shader still attached
    // would only be marked for deletion, hence the detach first; a program deleted above has
    // already let go of its shaders.
    for (GLuint stage : stages) {
        if (stage == 0) continue;
        if (program != 0) glDetachShader(program, stage);
        glDeleteShader(stage);
    }
    program_.program = program;
    return program != 0;
}

void FFGLShader::FreeGLResources() {
    ffglex::ProgramCache::release(program_);
    // Locations belong to one linked program and may differ in the next.
    locations_.clear();
}

GLint FFGLShader::Location(const char* name) {
    if (!IsReady()) return -1;
    auto it = locations_.find(name);
    // A result of -1 is stored too, so a uniform the linker removed is looked up only once.
    if (it == locations_.end())
        it = locations_.emplace(name, glGetUniformLocation(program_.program, name)).first;
    return it->second;
}

void FFGLShader::Set(const char* name, int value) {
    // glUniform calls write to the program in use, so this one must be bound before any Set().
    // Unknown names are skipped silently.
    if (const GLint at = Location(name); at >= 0) glUniform1i(at, value);
}

void FFGLShader::Set(const char* name, float value) {
    if (const GLint at = Location(name); at >= 0) glUniform1f(at, value);
}

void FFGLShader::Set(const char* name, std::span<const float> values) {
    // Fills consecutive elements of a float array: three values set elements 0 to 2 when the name
    // is that of the array.
    if (const GLint at = Location(name); at >= 0)
        glUniform1fv(at, static_cast<GLsizei>(values.size()), values.data());
}

void FFGLShader::Set(const char* name, float x, float y) {
    if (const GLint at = Location(name); at >= 0) glUniform2f(at, x, y);
}

void FFGLShader::Set(const char* name, float x, float y, float z, float w) {
    if (const GLint at = Location(name); at >= 0) glUniform4f(at, x, y, z, w);
}

}  // namespace ffglex
