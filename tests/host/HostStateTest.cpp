// A host's GL state survives every plugMain call, on every path a frame can take and through an
// instance's whole life, even when the host leaves each piece of state it relies on away from its
// default; and what the effect draws does not depend on that state.
#include <GL/glew.h>

#include <array>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "PluginHost.h"
#include "RefusedShaderCompiles.h"
#include "glsl/debris_sim_frag.h"
#include "runner/host/GLStateSnapshot.h"
#include "runner/host/HostFramebuffer.h"
#include "tests/FramePaths.h"

namespace hosttest {
namespace {

using runner::GLStateSnapshot;

// The caller owns the returned shader and deletes it once it is attached to a program.
GLuint compile(GLenum stage, const char* text) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return shader;
}

// A host in the middle of its own work, with every piece of state the snapshot reads set away from
// its default. The draw framebuffer and the viewport stay as the host set them for the call.
class BusyHost {
public:
    // Taken from the snapshot so that the host fills as many texture units as the snapshot covers.
    // It has to stay above 6, because enter() puts a sampler on unit 6 and leave() clears samplers
    // only on units below kUnits.
    static constexpr int kUnits = GLStateSnapshot::kTextureUnits;

    // Needs a current GL context. The objects are made once here, and enter() and leave() only
    // bind and unbind them, so a test can pass through both for each plugin call at little cost.
    BusyHost() {
        const GLuint vertex = compile(
            GL_VERTEX_SHADER, "#version 410 core\nvoid main() { gl_Position = vec4(0.0); }\n");
        const GLuint fragment = compile(
            GL_FRAGMENT_SHADER, "#version 410 core\nout vec4 c;\nvoid main() { c = vec4(1.0); }\n");
        program_ = glCreateProgram();
        glAttachShader(program_, vertex);
        glAttachShader(program_, fragment);
        glLinkProgram(program_);
        // Deletion only marks the shaders: being attached, they live on until the program itself
        // is deleted.
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        glGenVertexArrays(1, &vertexArray_);
        glGenBuffers(static_cast<GLsizei>(buffers_.size()), buffers_.data());
        // The element buffer binding is stored in the vertex array, so the vertex array must be
        // bound first and unbound before anything else touches that binding. Binding vertexArray_
        // later brings buffers_[1] back with it.
        glBindVertexArray(vertexArray_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[1]);
        glBindVertexArray(0);
        glGenTextures(kUnits, textures_.data());
        // A generated name becomes a 2D texture only when it is first bound, and the small image
        // gives it storage. The texels stay undefined because no data is passed.
        for (GLuint texture : textures_) {
            glBindTexture(GL_TEXTURE_2D, texture);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        }
        glBindTexture(GL_TEXTURE_2D, 0);
        glGenSamplers(static_cast<GLsizei>(samplers_.size()), samplers_.data());
        readSide_.allocate(4, 4);
        // GL's initial scissor box has the size of the window the context was first attached to,
        // so leave() cannot write it as a constant. It must be read before the first enter(),
        // which overwrites it.
        glGetIntegerv(GL_SCISSOR_BOX, calmScissorBox_.data());
    }
    // Runs while the context is still current and after leave(), so that none of these objects is
    // in use when it is deleted.
    ~BusyHost() {
        glDeleteProgram(program_);
        glDeleteVertexArrays(1, &vertexArray_);
        glDeleteBuffers(static_cast<GLsizei>(buffers_.size()), buffers_.data());
        glDeleteTextures(kUnits, textures_.data());
        glDeleteSamplers(static_cast<GLsizei>(samplers_.size()), samplers_.data());
        readSide_.release();
    }
    BusyHost(const BusyHost&) = delete;
    BusyHost& operator=(const BusyHost&) = delete;

    // A constructor cannot return a failure, so the tests ask here before the first enter().
    bool ready() const { return program_ != 0 && readSide_.name() != 0; }

    // Sets the state for one call. The draw framebuffer and the viewport are left to the caller,
    // which is why only the read binding is changed here. Values are chosen to differ from GL's
    // defaults, since a field left at its default could not show that a call had reset it.
    void enter() const {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, readSide_.name());
        glUseProgram(program_);
        for (int unit = 0; unit < kUnits; ++unit) {
            glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
            glBindTexture(GL_TEXTURE_2D, textures_[static_cast<std::size_t>(unit)]);
        }
        glBindSampler(0, samplers_[0]);
        glBindSampler(6, samplers_[1]);
        // Must follow the loop, which moves the active unit along and would leave it at kUnits -
        // 1.
        glActiveTexture(GL_TEXTURE3);
        glBindVertexArray(vertexArray_);  // holds buffers_[1] as its element buffer
        glBindBuffer(GL_ARRAY_BUFFER, buffers_[0]);
        for (GLenum capability : kCapabilities) glEnable(capability);
        // All four factors differ from the defaults ONE, ZERO, ONE, ZERO, and the two equations
        // differ from each other as well as from FUNC_ADD. A restore that mixes up the colour and
        // alpha halves therefore shows in the snapshot.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_DST_ALPHA);
        glBlendEquationSeparate(GL_FUNC_REVERSE_SUBTRACT, GL_MAX);
        glBlendColor(0.1f, 0.2f, 0.3f, 0.4f);
        // With the scissor test on, drawing reaches just 3 by 4 pixels from (1, 2) unless the
        // effect sets this state itself.
        glScissor(1, 2, 3, 4);
        // Green and alpha are masked off, so an effect that relies on the default mask loses those
        // two channels in its picture.
        glColorMask(GL_TRUE, GL_FALSE, GL_TRUE, GL_FALSE);
        glDepthMask(GL_FALSE);
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        glClearColor(0.25f, 0.5f, 0.75f, 1.0f);
        // The two buffers never get a data store. A pixel transfer made while one is still bound
        // treats its pointer as an offset into an empty buffer and raises a GL error, which
        // checkedPlugMain records.
        setPixelStore(1, 7, 2, 3, buffers_[2], buffers_[3]);
    }

    // Puts back GL's defaults, not the values found by enter(). GL_FRAMEBUFFER covers both
    // bindings, so the caller's draw framebuffer is unbound too and has to be bound again before
    // the next call that relies on it. The viewport is not touched.
    void leave() const {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glUseProgram(0);
        for (int unit = 0; unit < kUnits; ++unit) {
            glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
            glBindTexture(GL_TEXTURE_2D, 0);
            glBindSampler(static_cast<GLuint>(unit), 0);
        }
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        // No element buffer is unbound here, as that binding went away with the vertex array.
        for (GLenum capability : kCapabilities) glDisable(capability);
        glBlendFuncSeparate(GL_ONE, GL_ZERO, GL_ONE, GL_ZERO);
        glBlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
        glBlendColor(0.0f, 0.0f, 0.0f, 0.0f);
        glScissor(calmScissorBox_[0], calmScissorBox_[1], calmScissorBox_[2], calmScissorBox_[3]);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_TRUE);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        setPixelStore(4, 0, 0, 0, 0, 0);
    }

private:
    // All of these are off in a new context, which lets enter() enable and leave() disable the
    // whole list. A capability that starts enabled, such as GL_DITHER, would need separate
    // handling.
    static constexpr std::array<GLenum, 9> kCapabilities = {
        GL_BLEND,          GL_DEPTH_TEST,         GL_STENCIL_TEST,
        GL_CULL_FACE,      GL_SCISSOR_TEST,       GL_FRAMEBUFFER_SRGB,
        GL_COLOR_LOGIC_OP, GL_RASTERIZER_DISCARD, GL_PROGRAM_POINT_SIZE};

    // Gives the pack and unpack sides the same four values, while each side has its own buffer.
    // leave() passes alignment 4 and zeros, which are GL's defaults.
    static void setPixelStore(GLint alignment, GLint rowLength, GLint skipRows, GLint skipPixels,
                              GLuint packBuffer, GLuint unpackBuffer) {
        for (GLenum name : {GL_PACK_ALIGNMENT, GL_UNPACK_ALIGNMENT}) glPixelStorei(name, alignment);
        for (GLenum name : {GL_PACK_ROW_LENGTH, GL_UNPACK_ROW_LENGTH})
            glPixelStorei(name, rowLength);
        for (GLenum name : {GL_PACK_SKIP_ROWS, GL_UNPACK_SKIP_ROWS}) glPixelStorei(name, skipRows);
        for (GLenum name : {GL_PACK_SKIP_PIXELS, GL_UNPACK_SKIP_PIXELS})
            glPixelStorei(name, skipPixels);
        glBindBuffer(GL_PIXEL_PACK_BUFFER, packBuffer);
        glBindBuffer(GL_PIXEL_UNPACK_BUFFER, unpackBuffer);
    }

    GLuint program_ = 0;
    GLuint vertexArray_ = 0;
    std::array<GLuint, 4> buffers_{};  // array, element, pixel pack, pixel unpack
    std::array<GLuint, kUnits> textures_{};
    std::array<GLuint, 2> samplers_{};
    runner::HostFramebuffer readSide_;
    // The scissor box as it was at construction: x, y, width, height.
    std::array<GLint, 4> calmScissorBox_{};
};

// Every call of a test goes through this wrapper: the busy host's state is entered before the
// call and compared after it.
struct CallCheck {
    FFPlugMain plugMain = nullptr;
    // Not owned: the host must outlive every call made through checkedPlugMain.
    const BusyHost* host = nullptr;
    int calls = 0;
    std::vector<std::string> faults;
};
// Global because a plain function pointer such as FFPlugMain can carry no context of its own.
// SetUp replaces the whole record, so counts and faults do not pass from one test to the next.
CallCheck g_check;

// Has the signature of the plugin's entry point, so a HostDriver can be built on it and stays
// unaware of the checks. The plugin's result is passed on unchanged.
FFMixed FFGL_CALL checkedPlugMain(FFUInt32 code, FFMixed input, FFInstanceID instance) {
    // GL can hold several error flags at once. They are emptied first, or an error raised by the
    // test's own GL work would be charged to this call.
    while (glGetError() != GL_NO_ERROR) {
    }
    g_check.host->enter();
    const GLStateSnapshot before = GLStateSnapshot::capture();
    const FFMixed result = g_check.plugMain(code, input, instance);
    // Read before the second capture and before leave(), so that an error from their GL calls is
    // not counted as the plugin's.
    const GLenum error = glGetError();
    const GLStateSnapshot after = GLStateSnapshot::capture();
    g_check.host->leave();
    ++g_check.calls;
    const std::string call =
        "code " + std::to_string(code) + " (call " + std::to_string(g_check.calls) + ")";
    // Faults are collected, not asserted, so one run lists each faulty call by code and position.
    // expectNoFaults turns them into a test failure.
    if (!(before == after))
        g_check.faults.push_back(call + " changed\n" + before.describeDifference(after));
    if (error != GL_NO_ERROR)
        g_check.faults.push_back(call + " left GL error " + std::to_string(error));
    return result;
}

// Selects the branch of the test body. Only Frames reads the frame settings of its StatePath.
enum class Calls { Frames, FailingFrame, LifeCycle };

struct StatePath {
    std::string name;
    Calls calls;
    testpaths::FramePath frame;
    bool debrisRefused = false;  // the driver refuses the debris programs
};

// gtest finds this by argument-dependent lookup and prints the name in its reports in place of the
// raw bytes of the struct.
void PrintTo(const StatePath& path, std::ostream* out) {
    *out << path.name;
}

// Uses no GL, because gtest evaluates it while registering the tests, before any SetUp has run.
std::vector<StatePath> statePaths() {
    std::vector<StatePath> paths;
    for (const testpaths::FramePath& frame : testpaths::kFramePaths)
        paths.push_back({frame.name, Calls::Frames, frame});
    // A path is added a second time only when it has both debris and material. For example, debris
    // 0.5 with material 1 gives two entries, and debris 0.5 with material 0 gives one.
    for (const testpaths::FramePath& frame : testpaths::kFramePaths)
        if (frame.debris > 0.001f && frame.material > 0.0f)
            paths.push_back({frame.name + std::string(" with its programs refused"), Calls::Frames,
                             frame, true});
    paths.push_back({"failing frame without input", Calls::FailingFrame, {}});
    paths.push_back({"life cycle", Calls::LifeCycle, {}});
    return paths;
}

// Away from the framebuffer's corner, as in a host's composition.
constexpr FFGLViewportStruct kViewport{8, 4, 48, 16};

class HostStateTest : public PluginTest, public ::testing::WithParamInterface<StatePath> {
protected:
    // The members are optionals because their construction has to wait for the base SetUp. g_check
    // is filled before any session starts, since checkedPlugMain dereferences its host on every
    // call.
    void SetUp() override {
        PluginTest::SetUp();
        host_.emplace();
        ASSERT_TRUE(host_->ready()) << "the busy host's own objects are missing";
        checked_.emplace(&checkedPlugMain);
        g_check = {PluginHost::get().plugMain(), &*host_, 0, {}};
    }
    // Stopping the session still calls the plugin through checkedPlugMain, which enters the busy
    // host. The session therefore goes first, then the host with its GL objects, and the base
    // class last. The session is absent if SetUp or the test ended early.
    void TearDown() override {
        refuseShadersContaining("");
        if (session_) session_->stop();
        session_.reset();
        host_.reset();
        PluginTest::TearDown();
    }

    // A session whose every call is checked.
    runner::EffectSession& startChecked(const FFGLViewportStruct& viewport) {
        // A failed start is only an EXPECT, because ASSERT returns without a value and cannot be
        // used in a function that returns a reference.
        session_.emplace(*checked_, plugin().acceptsTime);
        EXPECT_TRUE(session_->start(viewport)) << session_->error();
        return *session_;
    }

    // The driver is a parameter so that the calm and the busy instance get the same values, one
    // directly and the other through the checked driver.
    static void setFramePath(const runner::HostDriver& driver, FFInstanceID instance,
                             const runner::PluginDescription& plugin,
                             const testpaths::FramePath& path) {
        const std::pair<const char*, float> values[] = {{"Render_Scale", path.renderScale},
                                                        {"Motion_Mode", path.motionMode},
                                                        {"Scope", path.scope},
                                                        {"Studio_3D", path.studio3D},
                                                        {"Material", path.material},
                                                        {"Debris", path.debris}};
        for (const auto& [name, value] : values) {
            FFUInt32 index = 0;
            // A parameter's position in the description is the index the plugin is called with. An
            // unknown name runs the index up to the size, and the ASSERT below then ends this
            // function, though not the calling test.
            while (index < plugin.parameters.size() && plugin.parameters[index].name != name)
                ++index;
            ASSERT_LT(index, plugin.parameters.size()) << "no parameter " << name;
            EXPECT_EQ(driver.setParameter(instance, index, value), ffgl::kSuccess) << name;
        }
    }

    void expectNoFaults() const {
        // An empty fault list proves nothing if no call went through the wrapper, so at least one
        // is required.
        EXPECT_GT(g_check.calls, 0);
        std::string faults;
        for (const std::string& fault : g_check.faults) faults += fault + "\n";
        EXPECT_TRUE(g_check.faults.empty()) << g_check.faults.size() << " faults:\n" << faults;
    }

    // Declared in order of dependence: the session uses the driver, and the driver's calls use the
    // host. Destruction in reverse order keeps this valid.
    std::optional<BusyHost> host_;
    std::optional<runner::HostDriver> checked_;
    std::optional<runner::EffectSession> session_;
};

TEST_P(HostStateTest, EveryCallLeavesTheHostStateAsItWas) {
    const StatePath& path = GetParam();
    switch (path.calls) {
        case Calls::Frames: {
            // Set before either session starts, so that the calm and the busy instance are drawn
            // under the same condition.
            if (path.debrisRefused) refuseShadersContaining(std::string(glsl::debris_sim_frag));
            // The same frames for an instance in a calm host give the reference picture.
            runner::EffectSession* calm = startSession(kViewport);
            ASSERT_NE(calm, nullptr);
            setFramePath(driver(), calm->instance(), plugin(), path.frame);
            runner::EffectSession& busy = startChecked(kViewport);
            setFramePath(*checked_, busy.instance(), plugin(), path.frame);
            const Picture input = opaqueGradient(kViewport.width, kViewport.height);
            // The first frame of a path allocates its targets, the second runs in the steady state.
            for (int frame = 0; frame < 2; ++frame) {
                // Both instances get the same input and frame number, each keeping its own
                // history. A difference in the pictures then comes from host state the effect
                // relied on without setting it, such as blending or the line polygon mode.
                const Picture expected = render(*calm, input, frame);
                EXPECT_TRUE(picturesNear(expected, render(busy, input, frame), kViewport.width, 0))
                    << "frame " << frame << " drawn differently in the busy host";
            }
            break;
        }
        case Calls::FailingFrame: {
            runner::EffectSession& session = startChecked(kViewport);
            const FFUInt32 output = session.framebuffer().name();
            // The busy host does not set the draw binding, so it is bound here to the framebuffer
            // that is passed as the output.
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, output);
            EXPECT_EQ(checked_->process(session.instance(), {}, output), ffgl::kFail);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            break;
        }
        case Calls::LifeCycle: {
            // Loading comes before there is an instance, and its calls are checked like the
            // others.
            const auto loaded = checked_->loadSequence();
            ASSERT_TRUE(loaded.has_value()) << checked_->error();
            runner::EffectSession& session = startChecked(kViewport);
            const FFInstanceID effect = session.instance();
            checked_->setHostInfo(effect, "pulsetrail tests", "1.0");
            checked_->setParameter(effect, 0, 1.0f);  // Interval 1: every frame writes the echo
            for (int frame = 0; frame < 2; ++frame)
                render(session, opaqueGradient(kViewport.width, kViewport.height), frame);
            // Both the origin and the size change, from 48 by 16 at (8, 4) to 56 by 36 at (6, 10).
            // The later input pictures must have the new size, and the frame numbers run on from 2
            // because the instance is the same.
            const FFGLViewportStruct resized{6, 10, 56, 36};
            ASSERT_TRUE(session.resize(resized)) << session.error();
            for (int frame = 2; frame < 4; ++frame) {
                render(session, opaqueGradient(resized.width, resized.height), frame);
                // The results of these queries are ignored: the wrapper checks the state around
                // each of them.
                checked_->parameterEvents(effect, 24);
                checked_->parameterDisplayName(effect, 1);
                checked_->parameter(effect, 1);
                checked_->parameterDisplayText(effect, 1);
            }
            // Stopped here and not left to TearDown, so that faults of the closing calls are
            // recorded before expectNoFaults reads the list.
            EXPECT_EQ(session.stop(), ffgl::kSuccess);
            break;
        }
    }
    expectNoFaults();
}

// gtest accepts only letters, digits and underscores in these names and requires them to be
// unique. "life cycle" becomes "lifecycle", so two paths must not differ in spaces or punctuation
// alone.
INSTANTIATE_TEST_SUITE_P(EveryPath, HostStateTest, ::testing::ValuesIn(statePaths()),
                         [](const ::testing::TestParamInfo<StatePath>& param) {
                             std::string name;
                             for (char c : param.param.name)
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             return name;
                         });

// The snapshot must see every field the busy host sets, or the test above could not fail on it.
TEST(HostStateSnapshotTest, SeesEveryFieldTheBusyHostSets) {
    ASSERT_TRUE(PluginHost::get().ready()) << PluginHost::get().error();
    const BusyHost host;
    ASSERT_TRUE(host.ready());
    // Taken after the host is built and before it is entered, so that comparing it with the state
    // after leave() shows anything enter() sets and leave() forgets.
    const GLStateSnapshot calm = GLStateSnapshot::capture();
    host.enter();
    const GLStateSnapshot busy = GLStateSnapshot::capture();
    host.leave();
    const GLStateSnapshot left = GLStateSnapshot::capture();
    EXPECT_TRUE(calm == left) << "the busy host's state was not undone:\n"
                              << calm.describeDifference(left);

    const std::string difference = calm.describeDifference(busy);
    // These must match the wording of describeDifference. Each new piece of state set in enter()
    // needs an entry here. The colon in "blend:" keeps the capability apart from the blend
    // factors, equations and colour.
    std::vector<std::string> fields = {"read framebuffer",
                                       "program",
                                       "active texture unit",
                                       "sampler on unit 0",
                                       "sampler on unit 6",
                                       "vertex array",
                                       "element buffer",
                                       "array buffer",
                                       "blend:",
                                       "depth test",
                                       "stencil test",
                                       "cull face",
                                       "scissor test",
                                       "sRGB framebuffer",
                                       "program point size",
                                       "rasterizer discard",
                                       "colour logic op",
                                       "blend source rgb",
                                       "blend destination rgb",
                                       "blend source alpha",
                                       "blend destination alpha",
                                       "blend equation rgb",
                                       "blend equation alpha",
                                       "blend colour",
                                       "scissor box",
                                       "colour mask",
                                       "depth mask",
                                       "polygon mode",
                                       "clear colour",
                                       "pack alignment",
                                       "pack row length",
                                       "pack skip rows",
                                       "pack skip pixels",
                                       "pixel pack buffer",
                                       "unpack alignment",
                                       "unpack row length",
                                       "unpack skip rows",
                                       "unpack skip pixels",
                                       "pixel unpack buffer"};
    // The closing colon keeps unit 1 from being found in the text for a unit such as 10.
    for (int unit = 0; unit < BusyHost::kUnits; ++unit)
        fields.push_back("2D texture on unit " + std::to_string(unit) + ":");
    for (const std::string& field : fields)
        EXPECT_NE(difference.find(field), std::string::npos) << field << " unseen in\n"
                                                             << difference;
}

}  // namespace
}  // namespace hosttest
