/*
 * Drives the probe effect as a host would: requests are packed into the plugin interface's
 * structures and sent to the dispatcher with the instance, and their status is either checked here
 * or returned to the test. Living instances are kept in a list shared by creation, removal and
 * tear-down, so a test may leave them alive and they still go before the base fixture is torn
 * down. The free functions at the end read a target back and build a plain picture.
 */
#include "tests/gl/ProbeTest.h"

#include <algorithm>

#include "sdk/PluginDispatcher.h"

namespace gltest {

namespace {

FFGLTextureStruct wholeTexture(const Target& input) {
    const auto w = static_cast<FFUInt32>(input.width());
    const auto h = static_cast<FFUInt32>(input.height());
    return {w, h, w, h, input.texture()};
}

}  // namespace

void ProbeTest::SetUp() {
    GLTest::SetUp();
    probeBehaviour = {};
}

void ProbeTest::TearDown() {
    while (!alive_.empty()) deinstantiate(alive_.back());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLTest::TearDown();
}

ProbeEffect* ProbeTest::instantiate(const FFGLViewportStruct& viewport) {
    const FFMixed result = ffglex::Dispatch(ffgl::kInstantiateGL, ffPointer(&viewport), nullptr);
    // The result carries a status or a pointer in the same value, so failure is ruled out before
    // the pointer is read.
    if (result.UIntValue == ffgl::kFail) {
        ADD_FAILURE() << "the probe failed to instantiate";
        return nullptr;
    }
    auto* effect = static_cast<ProbeEffect*>(result.PointerValue);
    alive_.push_back(effect);
    return effect;
}

void ProbeTest::deinstantiate(ProbeEffect* effect) {
    // The instance leaves the list before the call, so the loop in TearDown ends even when the
    // dispatcher reports a failure.
    alive_.erase(std::remove(alive_.begin(), alive_.end(), effect), alive_.end());
    EXPECT_EQ(ffglex::Dispatch(ffgl::kDeinstantiateGL, ffUInt(0), effect).UIntValue,
              ffgl::kSuccess);
}

void ProbeTest::resize(ProbeEffect* effect, const FFGLViewportStruct& viewport) {
    EXPECT_EQ(ffglex::Dispatch(ffgl::kResize, ffPointer(&viewport), effect).UIntValue,
              ffgl::kSuccess);
}

void ProbeTest::setParameter(ProbeEffect* effect, const std::string& name, float value) {
    for (FFUInt32 i = 0; i < effect->GetNumParams(); ++i) {
        if (effect->GetParamInfo(i)->GetName() != name) continue;
        // The float travels as its bit pattern, not as a rounded integer: 0.5 is sent as
        // 0x3F000000.
        const SetParameterStruct request{i, ffUInt(ffBitsFromFloat(value))};
        EXPECT_EQ(ffglex::Dispatch(ffgl::kSetParameter, ffPointer(&request), effect).UIntValue,
                  ffgl::kSuccess)
            << name;
        return;
    }
    ADD_FAILURE() << "no parameter " << name;
}

FFUInt32 ProbeTest::process(ProbeEffect* effect, const Target& input, const Target& output,
                            const FFGLViewportStruct& viewport, Route route) {
    FFGLTextureStruct texture = wholeTexture(input);
    FFGLTextureStruct* inputs[] = {&texture};
    ProcessOpenGLStruct frame{1, inputs, output.framebuffer()};
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, output.framebuffer());
    glViewport(static_cast<GLint>(viewport.x), static_cast<GLint>(viewport.y),
               static_cast<GLsizei>(viewport.width), static_cast<GLsizei>(viewport.height));
    // This route calls the effect directly, past the dispatcher; both return the status unchecked,
    // so a test can expect a failure.
    if (route == Route::Unguarded)
        return effect->ProcessOpenGL(&frame, ffglex::HostFrame::Current());
    return ffglex::Dispatch(ffgl::kProcessOpenGL, ffPointer(&frame), effect).UIntValue;
}

std::vector<Pixel> readTarget(const framework::RenderTarget& target) {
    std::vector<Pixel> texels(static_cast<size_t>(target.GetWidth() * target.GetHeight()));
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target.GetFBOID());
    glReadPixels(0, 0, target.GetWidth(), target.GetHeight(), GL_RGBA, GL_FLOAT, texels.data());
    // Puts the caller's read binding back, so a readback in mid-test does not disturb later reads.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
    return texels;
}

std::vector<Pixel> uniformPicture(int width, int height, const Pixel& colour) {
    return std::vector<Pixel>(static_cast<size_t>(width * height), colour);
}

}  // namespace gltest
