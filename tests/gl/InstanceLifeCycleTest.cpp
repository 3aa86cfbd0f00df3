// The dispatcher's GL life cycle with an effect registered in this test binary: a failed GL
// initialisation leaves no instance and cleans twice, and instances in one context share their
// compiled programs.
#include <gtest/gtest.h>

#include <string>

#include "sdk/PluginDispatcher.h"
#include "tests/gl/GLTestFixture.h"
#include "tests/gl/ProbeEffect.h"

namespace {

using gltest::ProbeEffect;

// The dispatcher reports to a single probeBehaviour, so SetUp clears its switches and counters
// before each test. Without that, a failInit or a count left by one test would carry into the
// next.
class InstanceLifeCycleTest : public gltest::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        gltest::probeBehaviour = {};
    }
    FFMixed call(FFUInt32 code, FFMixed input, FFInstanceID instance = nullptr) {
        return ffglex::Dispatch(code, input, instance);
    }
    // Turns the dispatcher's mixed result into a handle or nullptr. The kFail check comes first
    // because the same result carries either a status or a pointer. The viewport lives only for
    // this call.
    FFInstanceID instantiate() {
        const FFGLViewportStruct viewport{0, 0, 64, 16};
        const FFMixed result = call(ffgl::kInstantiateGL, ffPointer(&viewport));
        return result.UIntValue == ffgl::kFail ? nullptr : result.PointerValue;
    }
};

TEST_F(InstanceLifeCycleTest, AFailingInitLeavesNoInstanceAndCleansTwice) {
    gltest::probeBehaviour.failInit = true;
    EXPECT_EQ(instantiate(), nullptr);
    EXPECT_EQ(gltest::probeBehaviour.inits, 1);
    EXPECT_EQ(gltest::probeBehaviour.cleans, 2);
    gltest::expectNoGLError("after the failed instantiation");
}

TEST_F(InstanceLifeCycleTest, ABrokenEffectTextFailsBeforeInitAndCleansTwice) {
    gltest::probeBehaviour.brokenBody = true;
    // The compile error is printed to stdout, so capture starts before the instantiation, and
    // GetCapturedStdout ends it.
    testing::internal::CaptureStdout();
    EXPECT_EQ(instantiate(), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Fragment Shader error: "),
              std::string::npos);
    // Zero inits shows the compile comes before the effect's own initialisation, yet both cleans
    // still run.
    EXPECT_EQ(gltest::probeBehaviour.inits, 0);
    EXPECT_EQ(gltest::probeBehaviour.cleans, 2);
}

TEST_F(InstanceLifeCycleTest, TwoInstancesShareTheirPrograms) {
    FFInstanceID first = instantiate();
    FFInstanceID second = instantiate();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    auto* a = static_cast<ProbeEffect*>(first);
    auto* b = static_cast<ProbeEffect*>(second);
    // The id is copied while the instance is alive, since a must not be used once its handle is
    // released.
    const GLuint shared = a->GetMainShader().GetGLID();
    EXPECT_EQ(shared, b->GetMainShader().GetGLID());

    EXPECT_EQ(call(ffgl::kDeinstantiateGL, ffUInt(0), first).UIntValue, ffgl::kSuccess);
    EXPECT_TRUE(glIsProgram(shared));
    EXPECT_EQ(call(ffgl::kDeinstantiateGL, ffUInt(0), second).UIntValue, ffgl::kSuccess);
    // GL only flags a deleted program while it is current, so this also needs the program to be
    // unbound by then.
    EXPECT_FALSE(glIsProgram(shared));
    // A handle that is no longer live is refused rather than used.
    EXPECT_EQ(call(ffgl::kDeinstantiateGL, ffUInt(0), second).UIntValue, ffgl::kFail);
}

TEST_F(InstanceLifeCycleTest, CleanThenInitCompilesEverythingAgain) {
    FFInstanceID handle = instantiate();
    ASSERT_NE(handle, nullptr);
    auto* effect = static_cast<ProbeEffect*>(handle);
    const FFGLViewportStruct viewport{0, 0, 64, 16};
    // DeInitGL and InitGL are called on the object directly, so the handle stays registered and
    // can still be released at the end.
    EXPECT_EQ(effect->DeInitGL(), ffgl::kSuccess);
    EXPECT_FALSE(effect->GetMainShader().IsReady());
    EXPECT_EQ(effect->InitGL(&viewport), ffgl::kSuccess);
    EXPECT_TRUE(effect->GetMainShader().IsReady());
    // One init comes from the instantiation and one from the direct InitGL call.
    EXPECT_EQ(gltest::probeBehaviour.inits, 2);
    EXPECT_EQ(call(ffgl::kDeinstantiateGL, ffUInt(0), handle).UIntValue, ffgl::kSuccess);
}

}  // namespace
