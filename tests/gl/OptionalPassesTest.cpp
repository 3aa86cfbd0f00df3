// The capture history, pre and state passes run through the real pipeline by a test effect that has
// them switched on: what each pass writes, when it writes, and what the main pass reads of it.
#include <memory>
#include <vector>

#include "runner/host/GLStateSnapshot.h"
#include "sdk/HostStateGuard.h"
#include "tests/gl/GLTestFixture.h"
#include "tests/gl/MemoryEffect.h"
#include "tests/gl/ProbeTest.h"

namespace gltest {
namespace {

constexpr FFGLViewportStruct kViewport{0, 0, 32, 16};

// The framework's targets are uniform for a uniform input; their centre texel stands for all.
Pixel centre(const framework::RenderTarget& target) {
    const std::vector<Pixel> texels = readTarget(target);
    return texels[static_cast<size_t>(target.GetHeight() / 2 * target.GetWidth() +
                                      target.GetWidth() / 2)];
}

Pixel red(int level) {
    return {static_cast<float>(level) / 255.0f, 0.0f, 0.0f, 1.0f};
}

class OptionalPassesTest : public GLTest {
protected:
    void TearDown() override {
        for (const auto& effect : effects_) effect->DeInitGL();
        effects_.clear();
        GLTest::TearDown();
    }

    MemoryEffect& start(const framework::FrameworkSettings& switches, bool withDelay = false) {
        effects_.push_back(std::make_unique<MemoryEffect>(switches, withDelay));
        EXPECT_EQ(effects_.back()->InitGL(&kViewport), ffgl::kSuccess);
        return *effects_.back();
    }

    // One frame at host time `time` of a uniform `colour` into `output`, through the state guard
    // a host call runs under.
    void frame(MemoryEffect& effect, double time, const Pixel& colour, const Target& output) {
        Target input(output.width(), output.height());
        input.upload(uniformPicture(output.width(), output.height(), colour));
        effect.SetTime(time);
        FFGLTextureStruct texture{static_cast<FFUInt32>(input.width()),
                                  static_cast<FFUInt32>(input.height()),
                                  static_cast<FFUInt32>(input.width()),
                                  static_cast<FFUInt32>(input.height()), input.texture()};
        FFGLTextureStruct* inputs[] = {&texture};
        ProcessOpenGLStruct process{1, inputs, output.framebuffer()};
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, output.framebuffer());
        glViewport(0, 0, output.width(), output.height());
        {
            ffglex::HostStateGuard guard;
            EXPECT_EQ(effect.ProcessOpenGL(&process, guard.Frame()), ffgl::kSuccess)
                << "at " << time;
        }
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    }

    // What the main pass drew of `view` in a repeated frame at `time`, which captures nothing.
    Pixel shown(MemoryEffect& effect, MemoryView view, double time, const Target& output) {
        effect.Show(view);
        frame(effect, time, red(0), output);
        return output.at(output.width() / 2, output.height() / 2);
    }

private:
    std::vector<std::unique_ptr<MemoryEffect>> effects_;
};

TEST_F(OptionalPassesTest, CaptureHistoryCyclesThroughTheSlotsAndRefillsAfterAPause) {
    MemoryEffect& effect = start(everyOptionalPass());
    const pipeline::CaptureHistory& history = effect.GetPipeline().GetCaptureHistory();
    const Target output(32, 16);
    const struct {
        double time;
        int level;     // of this frame's input
        int slots[3];  // levels the slots hold afterwards
        int next;
    } frames[] = {
        {0.0, 10, {10, 10, 10}, 0},   // nothing captured yet: every slot
        {0.05, 20, {10, 10, 10}, 0},  // within the interval
        {0.12, 30, {30, 10, 10}, 1}, {0.24, 40, {30, 40, 10}, 2},
        {0.36, 50, {30, 40, 50}, 0}, {2.5, 60, {60, 60, 60}, 0},  // after a pause of 2.14 s
        {2.62, 70, {70, 60, 60}, 1}, {2.4, 80, {80, 80, 80}, 0},  // the host time went backwards
    };
    for (const auto& f : frames) {
        SCOPED_TRACE(testing::Message() << "frame at " << f.time);
        frame(effect, f.time, red(f.level), output);
        ASSERT_EQ(history.GetSize(), (pipeline::Size{16, 8}));
        for (int slot = 0; slot < 3; ++slot)
            EXPECT_PIXEL_NEAR(centre(history.Slot(slot)), red(f.slots[slot]), 0.5f / 255.0f)
                << "slot " << slot;
        EXPECT_EQ(history.NextSlot(), f.next);
    }
}

TEST_F(OptionalPassesTest, MainPassReadsTheCapturedFramesNewestFirstWithTheirAges) {
    MemoryEffect& effect = start(everyOptionalPass());
    const Target output(32, 16);
    for (const auto& [time, level] : {std::pair{0.1, 30}, {0.22, 40}, {0.34, 50}})
        frame(effect, time, red(level), output);
    // The first frame filled every slot; slots 0 and 1 then took the captures at 0.22 and 0.34 s,
    // so slot 2 is the oldest and the next capture writes it.
    const float l = 1.0f / 255.0f;
    EXPECT_PIXEL_NEAR(shown(effect, MemoryView::CapturedFrames, 0.34, output),
                      (Pixel{50 * l, 40 * l, 30 * l, 30 * l}), 0.5f * l);
    EXPECT_PIXEL_NEAR(shown(effect, MemoryView::CaptureAges, 0.39, output),
                      (Pixel{0.05f, 0.17f, 0.29f, 0.29f}), 1e-5f);
    EXPECT_EQ(shown(effect, MemoryView::Counts, 0.39, output)[0], 3.0f);
}

TEST_F(OptionalPassesTest, DelayOfOneHundredthCapturesEveryTwoHundredths) {
    MemoryEffect& effect = start(everyOptionalPass(), true);
    effect.SetParameter("Delay", 0.01f);
    const Target output(32, 16);
    const struct {
        double time;
        int next;
    } frames[] = {{0.0, 0}, {0.015, 0}, {0.02, 1}, {0.035, 1}, {0.04, 2}};
    for (const auto& f : frames) {
        frame(effect, f.time, red(10), output);
        EXPECT_EQ(effect.GetPipeline().GetCaptureHistory().NextSlot(), f.next) << "at " << f.time;
    }
}

TEST_F(OptionalPassesTest, StateMemoryIteratesAndRestartsAfterAPauseOrANewSize) {
    MemoryEffect& effect = start(everyOptionalPass());
    effect.Show(MemoryView::State);
    // Three draws per frame: red counts them, green is g * 4 + stateIter in draw order (0, 1, 2
    // give 6 from a cleared memory), blue is stateDt and alpha the state pass's resolution.x.
    const struct {
        double time;
        int width;  // of the viewport
        Pixel state;
    } frames[] = {
        {1.0, 32, {3.0f, 6.0f, 1.0f / 60.0f, 32.0f}},    // first frame
        {1.5, 32, {6.0f, 390.0f, 1.0f / 15.0f, 32.0f}},  // 0.5 s later: the longest step
        {2.7, 32, {3.0f, 6.0f, 1.0f / 60.0f, 32.0f}},    // 1.2 s later: restarted
        {2.72, 32, {6.0f, 390.0f, 0.02f, 32.0f}},
        {2.74, 48, {3.0f, 6.0f, 1.0f / 60.0f, 48.0f}},  // new size: restarted
    };
    for (const auto& f : frames) {
        SCOPED_TRACE(testing::Message() << "frame at " << f.time);
        const Target output(f.width, 16);
        frame(effect, f.time, red(10), output);
        const framework::PingPong<framework::RenderTarget>& targets =
            effect.GetPipeline().GetStatePass().Targets();
        ASSERT_EQ(targets.Current().GetWidth(), f.width);
        EXPECT_PIXEL_NEAR(centre(targets.Current()), f.state, 1e-4f);
        // The main pass reads the state written last (RGBA16F, so stateDt to 1e-4).
        EXPECT_PIXEL_NEAR(output.at(f.width / 2, 8), f.state, 1e-4f);
    }
}

TEST_F(OptionalPassesTest, PrePassDrawsAtTheRenderSizeAndTheStatePassAtTheViewport) {
    const struct {
        const char* what;
        int fixedWidth, fixedHeight;
        pipeline::Size pre;
        GLenum format;
    } cases[] = {
        {"pre size from the render size", 0, 0, {32, 16}, GL_RGBA16F},
        {"fixed pre size", 8, 4, {8, 4}, GL_RGBA32F},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        framework::FrameworkSettings switches = everyOptionalPass();
        switches.fixedPreWidth = c.fixedWidth;
        switches.fixedPreHeight = c.fixedHeight;
        MemoryEffect& effect = start(switches);
        effect.SetParameter("Render_Scale", 3.0f);  // 50%: a 64 x 32 viewport renders 32 x 16
        const Target output(64, 32);
        frame(effect, 1.0, red(10), output);
        const framework::RenderTarget& pre = effect.GetPipeline().GetPrePass().Target();
        EXPECT_EQ((pipeline::Size{pre.GetWidth(), pre.GetHeight()}), c.pre);
        EXPECT_EQ(pre.GetInternalFormat(), c.format);
        EXPECT_PIXEL_NEAR(centre(pre), (Pixel{32.0f, 16.0f, 0.0f, 1.0f}), 0.0f);
        EXPECT_EQ(centre(effect.GetPipeline().GetStatePass().Targets().Current())[3], 64.0f);
    }
}

TEST_F(OptionalPassesTest, MainPassReadsThePreTargetWithItsTexel) {
    MemoryEffect& effect = start(everyOptionalPass());
    const Target output(32, 16);
    frame(effect, 1.0, red(10), output);
    // Full scale: the pre target is as large as the 32 x 16 output.
    EXPECT_PIXEL_NEAR(shown(effect, MemoryView::Pre, 1.0, output),
                      (Pixel{32.0f, 16.0f, 0.0f, 1.0f}), 0.0f);
    EXPECT_PIXEL_NEAR(shown(effect, MemoryView::Counts, 1.0, output),
                      (Pixel{3.0f, 1.0f / 240.0f, 1.0f / 32.0f, 1.0f / 16.0f}), 1e-7f);
}

// Without the dispatcher's guard: frames that run every optional pass leave every piece of state a
// host relies on as it was (unit 1 active, as the pipeline leaves it), raise no GL error and leave
// no query running.
TEST_F(OptionalPassesTest, FramesWithEveryOptionalPassLeaveTheHostStateAsItWas) {
    MemoryEffect& effect = start(everyOptionalPass());
    effect.SetParameter("Motion_Mode", 1.0f);
    const Target host(40, 20);
    const Target hostReadSide(8, 8);
    Target input(32, 16);
    input.upload(uniformPicture(32, 16, red(10)));
    FFGLTextureStruct texture{32, 16, 32, 16, input.texture()};
    FFGLTextureStruct* inputs[] = {&texture};
    ProcessOpenGLStruct process{1, inputs, host.framebuffer()};

    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, host.framebuffer());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, hostReadSide.framebuffer());
    glViewport(4, 2, 32, 16);
    glActiveTexture(GL_TEXTURE1);
    for (double time : {0.0, 0.15, 0.3, 3.0}) {  // allocation, captures, a pause
        const runner::GLStateSnapshot before = runner::GLStateSnapshot::capture();
        effect.SetTime(time);
        EXPECT_EQ(effect.ProcessOpenGL(&process, ffglex::HostFrame::Current()), ffgl::kSuccess);
        expectNoGLError("after the frame");
        const runner::GLStateSnapshot after = runner::GLStateSnapshot::capture();
        EXPECT_TRUE(before == after) << "at " << time << ":\n" << before.describeDifference(after);
        GLint running = -1;
        glGetQueryiv(GL_TIME_ELAPSED, GL_CURRENT_QUERY, &running);
        EXPECT_EQ(running, 0);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

TEST_F(OptionalPassesTest, CleanReleasesEveryOptionalTarget) {
    MemoryEffect& effect = start(everyOptionalPass());
    frame(effect, 1.0, red(10), Target(32, 16));
    const pipeline::FramePipeline& pipeline = effect.GetPipeline();
    ASSERT_TRUE(pipeline.GetCaptureHistory().Slot(2).IsAllocated());
    ASSERT_TRUE(pipeline.GetPrePass().Target().IsAllocated());
    ASSERT_TRUE(pipeline.GetStatePass().Targets().IsAllocated());

    effect.DeInitGL();
    EXPECT_FALSE(pipeline.GetCaptureHistory().Slot(0).IsAllocated());
    EXPECT_FALSE(pipeline.GetCaptureHistory().Slot(2).IsAllocated());
    EXPECT_EQ(pipeline.GetCaptureHistory().GetSize(), pipeline::Size{});
    EXPECT_FALSE(pipeline.GetPrePass().Target().IsAllocated());
    EXPECT_FALSE(pipeline.GetStatePass().Targets().Current().IsAllocated());
    EXPECT_FALSE(pipeline.GetStatePass().Targets().Next().IsAllocated());
}

}  // namespace
}  // namespace gltest
