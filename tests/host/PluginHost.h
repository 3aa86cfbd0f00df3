// The GL context and the loaded plugin shared by every test of this program: made once, in the
// host's load order, on first use. A missing context or plugin fails each test; none is skipped.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Pictures.h"
#include "runner/host/EffectSession.h"
#include "runner/host/EglContext.h"
#include "runner/host/HostDriver.h"
#include "runner/host/PluginDescription.h"
#include "runner/host/PluginLibrary.h"

namespace hosttest {

class PluginHost {
public:
    static PluginHost& get();

    bool ready() const { return description_.has_value(); }
    // Makes the shared context current again after a test used one of its own.
    bool makeCurrent() const { return context_.makeCurrent(); }
    const std::string& error() const { return error_; }
    FFPlugMain plugMain() const { return library_.plugMain(); }
    bool exportsLogCallback() const { return library_.setLogCallback() != nullptr; }
    const runner::HostDriver& driver() const { return *driver_; }
    const runner::PluginDescription& description() const { return *description_; }

private:
    PluginHost();

    runner::EglContext context_;
    runner::PluginLibrary library_;
    std::optional<runner::HostDriver> driver_;
    std::optional<runner::PluginDescription> description_;
    std::string error_;
};

// Base fixture: fails at once when the context or the plugin is missing, and stops the effect
// instances a test started.
class PluginTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    const runner::HostDriver& driver() const { return PluginHost::get().driver(); }
    const runner::PluginDescription& plugin() const { return PluginHost::get().description(); }
    // An instance at the viewport, stopped after the test; null (and the test fails) when the
    // plugin cannot instantiate.
    runner::EffectSession* startSession(const FFGLViewportStruct& viewport);
    // Sets a parameter found by its name; the test fails when that does not succeed.
    void setParameter(FFInstanceID instance, const std::string& name, float value) const;
    // One frame of the picture (sized like the session's viewport) at frame `index` of a 30 fps,
    // 120 bpm clock; the test fails when the plugin does not answer success. Returns the output.
    Picture render(runner::EffectSession& session, const Picture& picture, int index) const;

private:
    std::vector<std::unique_ptr<runner::EffectSession>> sessions_;
};

}  // namespace hosttest
