// The main-program variants of an effect: each variant draws with its own program, a variant that
// did not compile draws with the required one, and only the required one can fail the compile.
// An instance draws its frames with the lean variant while relief and reveal are off.
#include <gtest/gtest.h>

#include <string>

#include "framework/MainPrograms.h"
#include "sdk/PluginDispatcher.h"
#include "sdk/ShaderText.h"
#include "tests/gl/GLTestFixture.h"
#include "tests/gl/ProbeEffect.h"

namespace {

using framework::MainVariant;
using gltest::Pixel;

constexpr MainVariant kFull{.inertia = true, .relief = true, .reveal = true};
constexpr MainVariant kLean{.inertia = true};
constexpr MainVariant kReliefOnly{.inertia = true, .relief = true};

// A text that paints the variant's relief and reveal switches into red and green; `broken` gets a
// syntax error.
std::string paintText(const MainVariant& variant, const MainVariant* broken = nullptr) {
    const auto flag = [](bool on) { return on ? "1.0" : "0.0"; };
    std::string text = "void main() { fragColor = vec4(" + std::string(flag(variant.relief)) +
                       ", " + flag(variant.reveal) + ", 0.25, 1.0); }\n";
    if (broken != nullptr && variant == *broken) text += "float x = ;\n";
    return ffglqs::withFragmentHeader({}, text);
}

class MainProgramsTest : public gltest::GLTest {
protected:
    void TearDown() override {
        programs_.Free();
        GLTest::TearDown();
    }
    Pixel drawn(const MainVariant& variant) {
        gltest::Target target(2, 2);
        draw(programs_.Program(variant).GetGLID(), target);
        return target.at(1, 1);
    }
    framework::MainPrograms programs_;
};

TEST_F(MainProgramsTest, EachCompiledVariantDrawsWithItsOwnProgram) {
    const MainVariant variants[] = {kFull, kLean};
    ASSERT_TRUE(programs_.Compile(variants, [](const MainVariant& v) { return paintText(v); }));
    EXPECT_PIXEL_NEAR(drawn(kFull), (Pixel{1.0f, 1.0f, 0.25f, 1.0f}), 1e-6f);
    EXPECT_PIXEL_NEAR(drawn(kLean), (Pixel{0.0f, 0.0f, 0.25f, 1.0f}), 1e-6f);
    // A variant the renderer did not compile falls back on the required one.
    EXPECT_PIXEL_NEAR(drawn(kReliefOnly), (Pixel{1.0f, 1.0f, 0.25f, 1.0f}), 1e-6f);
    programs_.Free();
    EXPECT_FALSE(programs_.Program(kFull).IsReady());
    EXPECT_FALSE(programs_.Program(kLean).IsReady());
    gltest::expectNoGLError("after the variants");
}

TEST_F(MainProgramsTest, OnlyTheRequiredVariantFailsTheCompile) {
    const MainVariant variants[] = {kFull, kLean};
    testing::internal::CaptureStdout();
    EXPECT_TRUE(
        programs_.Compile(variants, [](const MainVariant& v) { return paintText(v, &kLean); }));
    EXPECT_PIXEL_NEAR(drawn(kLean), (Pixel{1.0f, 1.0f, 0.25f, 1.0f}), 1e-6f);
    programs_.Free();
    EXPECT_FALSE(
        programs_.Compile(variants, [](const MainVariant& v) { return paintText(v, &kFull); }));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Fragment Shader error: "),
              std::string::npos);
}

class MainProgramChoiceTest : public gltest::GLTest {};

TEST_F(MainProgramChoiceTest, FramesDrawLeanUntilReliefOrRevealIsOn) {
    gltest::probeBehaviour = {};
    const FFGLViewportStruct viewport{0, 0, 64, 16};
    const FFMixed made = ffglex::Dispatch(ffgl::kInstantiateGL, ffPointer(&viewport), nullptr);
    ASSERT_NE(made.UIntValue, ffgl::kFail);
    auto* effect = static_cast<gltest::ProbeEffect*>(made.PointerValue);
    const GLuint sdkProgram = effect->ffglqs::Effect::GetMainShader().GetGLID();
    const auto drawsWithTheFullProgram = [&](const char* name, float value) {
        const float before = effect->GetParam(name)->GetValue();
        effect->GetParam(name)->SetValue(value);
        effect->ChooseMainProgram();
        effect->GetParam(name)->SetValue(before);
        EXPECT_TRUE(effect->GetMainShader().IsReady());
        return effect->GetMainShader().GetGLID() == sdkProgram;
    };
    EXPECT_FALSE(drawsWithTheFullProgram("Studio_3D", 0.0f));
    EXPECT_TRUE(drawsWithTheFullProgram("Studio_3D", 0.5f));
    EXPECT_TRUE(drawsWithTheFullProgram("Motion_Mode", 1.0f));
    EXPECT_FALSE(drawsWithTheFullProgram("Motion", 1.0f));
    EXPECT_EQ(ffglex::Dispatch(ffgl::kDeinstantiateGL, ffUInt(0), made.PointerValue).UIntValue,
              ffgl::kSuccess);
}

}  // namespace
