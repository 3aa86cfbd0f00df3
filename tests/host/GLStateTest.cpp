// A host's GL state survives every plugMain call: the plugin restores whatever it changes, even
// when the host did not hand it a pristine context.
#include <GL/glew.h>

#include <functional>
#include <string>
#include <vector>

#include "PluginHost.h"
#include "runner/GLStateSnapshot.h"

namespace hosttest {
namespace {

using runner::GLStateSnapshot;

// Every call goes through this wrapper, which compares the state before and after it.
struct CallRecord {
    FFPlugMain plugMain = nullptr;
    int calls = 0;
    std::vector<std::string> faults;
};
CallRecord g_record;

FFMixed FFGL_CALL checkedPlugMain(FFUInt32 code, FFMixed input, FFInstanceID instance) {
    while (glGetError() != GL_NO_ERROR) {
    }
    const GLStateSnapshot before = GLStateSnapshot::capture();
    const FFMixed result = g_record.plugMain(code, input, instance);
    const GLenum error = glGetError();
    const GLStateSnapshot after = GLStateSnapshot::capture();
    ++g_record.calls;
    const std::string call =
        "code " + std::to_string(code) + " (call " + std::to_string(g_record.calls) + ")";
    if (!(before == after))
        g_record.faults.push_back(call + " changed\n" + before.describeDifference(after));
    if (error != GL_NO_ERROR)
        g_record.faults.push_back(call + " left GL error " + std::to_string(error));
    return result;
}

GLuint compile(GLenum stage, const char* text) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return shader;
}

// State a busy host might leave bound: its own program, vertex array, textures on several units,
// unit 3 active and a clear colour of its own. Undone by restore().
class BusyHost {
public:
    void apply() {
        const GLuint vertex = compile(
            GL_VERTEX_SHADER, "#version 410 core\nvoid main() { gl_Position = vec4(0.0); }\n");
        const GLuint fragment = compile(
            GL_FRAGMENT_SHADER, "#version 410 core\nout vec4 c;\nvoid main() { c = vec4(1.0); }\n");
        program_ = glCreateProgram();
        glAttachShader(program_, vertex);
        glAttachShader(program_, fragment);
        glLinkProgram(program_);
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        glUseProgram(program_);
        glGenVertexArrays(1, &vertexArray_);
        glBindVertexArray(vertexArray_);
        glGenBuffers(1, &buffer_);
        glBindBuffer(GL_ARRAY_BUFFER, buffer_);
        glGenTextures(4, textures_);
        const GLenum units[4] = {0, 1, 3, 7};
        for (int i = 0; i < 4; ++i) {
            glActiveTexture(GL_TEXTURE0 + units[i]);
            glBindTexture(GL_TEXTURE_2D, textures_[i]);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        }
        glActiveTexture(GL_TEXTURE3);
        glClearColor(0.25f, 0.5f, 0.75f, 1.0f);
    }
    void restore() {
        glUseProgram(0);
        glDeleteProgram(program_);
        glBindVertexArray(0);
        glDeleteVertexArrays(1, &vertexArray_);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glDeleteBuffers(1, &buffer_);
        glDeleteTextures(4, textures_);
        glActiveTexture(GL_TEXTURE0);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

private:
    GLuint program_ = 0;
    GLuint vertexArray_ = 0;
    GLuint buffer_ = 0;
    GLuint textures_[4] = {};
};

class GLStateTest : public PluginTest {
protected:
    void TearDown() override {
        if (session_) session_->stop();
        host_.restore();
        PluginTest::TearDown();
    }
    BusyHost host_;
    std::optional<runner::EffectSession> session_;
};

TEST_F(GLStateTest, EveryCallOfASessionLeavesTheHostStateAlone) {
    g_record = {PluginHost::get().plugMain(), 0, {}};
    runner::HostDriver checked(&checkedPlugMain);
    host_.apply();
    GLint program = 0, unit = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
    ASSERT_NE(program, 0) << "the host's own program did not link";
    ASSERT_EQ(unit, GL_TEXTURE3);

    const auto loaded = checked.loadSequence();
    ASSERT_TRUE(loaded.has_value()) << checked.error();
    session_.emplace(checked, loaded->acceptsTime);
    // The viewport sits away from the framebuffer's corner, as in a host's composition.
    ASSERT_TRUE(session_->start({8, 4, 40, 30})) << session_->error();
    const FFInstanceID effect = session_->instance();
    checked.setHostInfo(effect, "pulsetrail tests", "1.0");
    checked.setParameter(effect, 0, 1.0f);  // Interval 1: every frame writes the echo
    for (int frame = 0; frame < 2; ++frame) render(*session_, opaqueGradient(40, 30), frame);
    ASSERT_TRUE(session_->resize({6, 10, 56, 36})) << session_->error();
    for (int frame = 2; frame < 4; ++frame) {
        render(*session_, opaqueGradient(56, 36), frame);
        checked.parameterEvents(effect, 24);
        checked.parameterDisplayName(effect, 1);
        checked.parameter(effect, 1);
        checked.parameterDisplayText(effect, 1);
    }
    EXPECT_EQ(session_->stop(), ffgl::kSuccess);

    EXPECT_GT(g_record.calls, 200);  // the load sequence alone asks about 24 parameters
    std::string faults;
    for (const std::string& fault : g_record.faults) faults += fault + "\n";
    EXPECT_TRUE(g_record.faults.empty()) << g_record.faults.size() << " faults:\n" << faults;
}

// The snapshot itself must see each kind of change the test above relies on.
TEST_F(GLStateTest, SnapshotSeesChangedBindings) {
    struct Change {
        const char* field;
        std::function<void()> make;
        std::function<void()> undo;
    };
    GLuint texture = 0;
    glGenTextures(1, &texture);
    const Change changes[] = {
        {"active texture unit", [] { glActiveTexture(GL_TEXTURE5); },
         [] { glActiveTexture(GL_TEXTURE0); }},
        {"2D texture on unit 9",
         [&] {
             glActiveTexture(GL_TEXTURE9);
             glBindTexture(GL_TEXTURE_2D, texture);
             glActiveTexture(GL_TEXTURE0);
         },
         [] {
             glActiveTexture(GL_TEXTURE9);
             glBindTexture(GL_TEXTURE_2D, 0);
             glActiveTexture(GL_TEXTURE0);
         }},
        {"viewport", [] { glViewport(1, 2, 3, 4); }, [] { glViewport(0, 0, 1, 1); }},
        {"blend", [] { glEnable(GL_BLEND); }, [] { glDisable(GL_BLEND); }},
        {"clear colour", [] { glClearColor(0.5f, 0.0f, 0.0f, 1.0f); },
         [] { glClearColor(0.0f, 0.0f, 0.0f, 0.0f); }},
    };
    glViewport(0, 0, 1, 1);
    for (const Change& change : changes) {
        const GLStateSnapshot before = GLStateSnapshot::capture();
        change.make();
        const GLStateSnapshot after = GLStateSnapshot::capture();
        change.undo();
        EXPECT_FALSE(before == after) << change.field;
        EXPECT_NE(before.describeDifference(after).find(change.field), std::string::npos)
            << before.describeDifference(after);
        EXPECT_TRUE(before == GLStateSnapshot::capture()) << change.field << " not undone";
    }
    glDeleteTextures(1, &texture);
}

}  // namespace
}  // namespace hosttest
