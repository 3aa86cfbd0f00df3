// Hosts with several outputs render one plugin in several GL contexts, and some render each
// output on a thread of its own. Two instances in two contexts with their frames interleaved, two
// in one context at different sizes, and two threads each with its own context at once: every
// output equals that of one instance run alone on the same frames, and every context is left with
// the GL names it had. Runs under ThreadSanitizer in CI (label "threads").
#include <EGL/egl.h>
#include <GL/glew.h>

#include <array>
#include <memory>
#include <thread>
#include <vector>

#include "LiveGLNames.h"
#include "PluginHost.h"
#include "runner/host/DemoScene.h"
#include "tests/ParameterTable.h"

namespace hosttest {
namespace {

constexpr int kFrames = 6;
constexpr FFGLViewportStruct kWide{0, 0, 32, 18};
constexpr FFGLViewportStruct kTall{0, 0, 20, 36};

// A context besides the shared one. Made on the main thread (so that the test's own GL loading
// never runs on two threads at once) and kept until the process ends: the contexts share one EGL
// display, which releasing a context would terminate.
runner::EglContext& extraContext(size_t which) {
    static std::array<runner::EglContext*, 2> contexts{};
    if (contexts[which] == nullptr) {
        contexts[which] = new runner::EglContext;
        EXPECT_TRUE(contexts[which]->create()) << contexts[which]->error();
    }
    return *contexts[which];
}

// One instance with motion reveal and debris on, so that the fields, the pooled targets, the
// physics state and the debris state all take part; its output after every frame.
class InstanceRun {
public:
    InstanceRun(const runner::HostDriver& driver, bool sendsTime,
                const FFGLViewportStruct& viewport)
        : driver_(driver), session_(driver, sendsTime), viewport_(viewport) {}

    bool start() {
        if (!session_.start(viewport_)) return false;
        const std::pair<const char*, float> settings[] = {
            {"Motion_Mode", 1.0f}, {"Debris", 1.0f}, {"Studio_3D", 0.5f}};
        for (const auto& [name, value] : settings)
            if (driver_.setParameter(session_.instance(), testparams::parameterIndex(name),
                                     value) != ffgl::kSuccess)
                return false;
        return true;
    }
    bool frame(int index) {
        const Picture input = runner::DemoScene::render(index, viewport_.width, viewport_.height);
        if (session_.renderFrame(input, viewport_.width, viewport_.height,
                                 runner::FrameTime::at(index, 30.0, 120.0f)) != ffgl::kSuccess ||
            glGetError() != GL_NO_ERROR)
            return false;
        outputs_.push_back(session_.readOutput());
        return true;
    }
    bool runAll() {
        if (!start()) return false;
        for (int index = 0; index < kFrames; ++index)
            if (!frame(index)) return false;
        return stop();
    }
    bool stop() { return session_.stop() == ffgl::kSuccess; }
    const std::vector<Picture>& outputs() const { return outputs_; }

private:
    const runner::HostDriver& driver_;
    runner::EffectSession session_;
    FFGLViewportStruct viewport_;
    std::vector<Picture> outputs_;
};

class ContextsAndThreadsTest : public PluginTest {
protected:
    std::unique_ptr<InstanceRun> makeInstanceRun(const FFGLViewportStruct& viewport) const {
        return std::make_unique<InstanceRun>(driver(), plugin().acceptsTime, viewport);
    }
    // The frames of one instance run alone in the shared context.
    std::vector<Picture> alone(const FFGLViewportStruct& viewport) const {
        auto run = makeInstanceRun(viewport);
        EXPECT_TRUE(run->runAll());
        return run->outputs();
    }
    static void expectSame(const std::vector<Picture>& expected, const std::vector<Picture>& actual,
                           const FFGLViewportStruct& viewport, const char* what) {
        ASSERT_EQ(actual.size(), expected.size()) << what;
        for (size_t frame = 0; frame < expected.size(); ++frame)
            EXPECT_TRUE(picturesNear(expected[frame], actual[frame], viewport.width, 0))
                << what << ", frame " << frame;
    }
    void TearDown() override {
        PluginTest::TearDown();
        EXPECT_TRUE(PluginHost::get().makeCurrent());
    }
};

TEST_F(ContextsAndThreadsTest, TwoContextsWithInterleavedFrames) {
    const std::vector<Picture> expected = alone(kWide);
    runner::EglContext* contexts[] = {&extraContext(0), &extraContext(1)};
    std::unique_ptr<InstanceRun> runs[2];
    LiveGLNames before[2];
    for (size_t i = 0; i < 2; ++i) {
        ASSERT_TRUE(contexts[i]->makeCurrent());
        before[i] = LiveGLNames::count();
        runs[i] = makeInstanceRun(kWide);
        ASSERT_TRUE(runs[i]->start());
    }
    for (int index = 0; index < kFrames; ++index) {
        for (size_t i = 0; i < 2; ++i) {
            ASSERT_TRUE(contexts[i]->makeCurrent());
            ASSERT_TRUE(runs[i]->frame(index)) << "context " << i << ", frame " << index;
        }
    }
    for (size_t i = 0; i < 2; ++i) {
        ASSERT_TRUE(contexts[i]->makeCurrent());
        ASSERT_TRUE(runs[i]->stop());
        EXPECT_EQ(LiveGLNames::count(), before[i]) << "context " << i;
        expectSame(expected, runs[i]->outputs(), kWide, i == 0 ? "first context" : "second");
    }
}

TEST_F(ContextsAndThreadsTest, TwoSizesInOneContext) {
    const FFGLViewportStruct viewports[] = {kWide, kTall};
    const std::vector<Picture> expected[] = {alone(kWide), alone(kTall)};
    const LiveGLNames before = LiveGLNames::count();
    std::unique_ptr<InstanceRun> runs[] = {makeInstanceRun(kWide), makeInstanceRun(kTall)};
    for (auto& run : runs) ASSERT_TRUE(run->start());
    for (int index = 0; index < kFrames; ++index)
        for (auto& run : runs) ASSERT_TRUE(run->frame(index)) << "frame " << index;
    for (size_t i = 0; i < 2; ++i) {
        ASSERT_TRUE(runs[i]->stop());
        expectSame(expected[i], runs[i]->outputs(), viewports[i], i == 0 ? "wide" : "tall");
    }
    EXPECT_EQ(LiveGLNames::count(), before);
}

TEST_F(ContextsAndThreadsTest, TwoThreadsEachWithItsOwnContext) {
    const FFGLViewportStruct viewports[] = {kWide, kTall};
    const std::vector<Picture> expected[] = {alone(kWide), alone(kTall)};
    runner::EglContext* contexts[] = {&extraContext(0), &extraContext(1)};
    std::unique_ptr<InstanceRun> runs[] = {makeInstanceRun(kWide), makeInstanceRun(kTall)};
    // A context is current on one thread at a time: hand both over to the workers.
    eglMakeCurrent(eglGetCurrentDisplay(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    bool succeeded[2] = {false, false};
    std::vector<std::thread> workers;
    for (size_t i = 0; i < 2; ++i) {
        workers.emplace_back([&, i] {
            if (!contexts[i]->makeCurrent()) return;
            const LiveGLNames before = LiveGLNames::count();
            succeeded[i] = runs[i]->runAll() && LiveGLNames::count() == before;
            eglMakeCurrent(eglGetCurrentDisplay(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        });
    }
    for (std::thread& worker : workers) worker.join();
    ASSERT_TRUE(PluginHost::get().makeCurrent());
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(succeeded[i]) << "thread " << i << " failed a frame or left GL names";
        expectSame(expected[i], runs[i]->outputs(), viewports[i], i == 0 ? "wide" : "tall");
    }
}

}  // namespace
}  // namespace hosttest
