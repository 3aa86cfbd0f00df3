// Fixture of the in-process pipeline tests: probe effects driven through the dispatcher the way a
// host's render thread drives them (instances at a viewport, parameters by name, frames from an
// input texture into a bound framebuffer), and read-back of the framework's own targets.
#pragma once

#include <string>
#include <vector>

#include "framework/RenderTarget.h"
#include "tests/gl/GLTestFixture.h"
#include "tests/gl/ProbeEffect.h"

namespace gltest {

class ProbeTest : public GLTest {
protected:
    void SetUp() override;
    // De-instantiates every probe the test left alive.
    void TearDown() override;

    // A new instance at the viewport; null (and the test fails) when instantiation fails.
    ProbeEffect* instantiate(const FFGLViewportStruct& viewport);
    void deinstantiate(ProbeEffect* effect);
    void resize(ProbeEffect* effect, const FFGLViewportStruct& viewport);
    // Sets the parameter called `name` through the dispatcher; the test fails when there is none.
    void setParameter(ProbeEffect* effect, const std::string& name, float value);
    // Through the dispatcher, as a host calls; or straight through the quickstart layer, without
    // the dispatcher's state guard.
    enum class Route { Dispatcher, Unguarded };
    // One frame: `output` bound as the host's draw framebuffer (the read binding stays as the
    // caller left it) with `viewport` set, the whole of `input` as the picture. Answers the
    // process result.
    FFUInt32 process(ProbeEffect* effect, const Target& input, const Target& output,
                     const FFGLViewportStruct& viewport, Route route = Route::Dispatcher);

private:
    std::vector<ProbeEffect*> alive_;
};

// Every texel of a framework target, bottom row first.
std::vector<Pixel> readTarget(const framework::RenderTarget& target);
// w x h texels of one colour.
std::vector<Pixel> uniformPicture(int width, int height, const Pixel& colour);

}  // namespace gltest
