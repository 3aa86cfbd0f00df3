/*
 * Brings up the GL context, the plugin library and the plugin's load sequence in that order, once
 * per process, and runs the tests' effect sessions on the result. Construction stops at the first
 * failing step and keeps its reason in `error_`. Only a finished load sequence fills
 * `description_`, which `ready()` tests, so `SetUp` ends a test before its body could dereference
 * an empty driver or description.
 */
#include "PluginHost.h"

namespace hosttest {

PluginHost& PluginHost::get() {
    // Kept until the process ends, with the plugin and the GL driver loaded, so that the leak
    // checker of the sanitiser build can still name every allocation it reports.
    static PluginHost* host = new PluginHost;
    return *host;
}

PluginHost::PluginHost() {
    if (!context_.create()) {
        error_ = "no OpenGL 4.1 context: " + context_.error();
        return;
    }
    if (!library_.open(PULSETRAIL_PLUGIN_PATH)) {
        error_ = library_.error();
        return;
    }
    driver_.emplace(library_.plugMain());
    description_ = driver_->loadSequence();
    if (!description_) error_ = "loading the plugin failed: " + driver_->error();
}

void PluginTest::SetUp() {
    ASSERT_TRUE(PluginHost::get().ready()) << PluginHost::get().error();
}

// GoogleTest calls this even after a failed `SetUp`; the list is then empty and nothing is
// stopped.
void PluginTest::TearDown() {
    for (const auto& session : sessions_) session->stop();
    sessions_.clear();
}

runner::EffectSession* PluginTest::startSession(const FFGLViewportStruct& viewport) {
    auto session = std::make_unique<runner::EffectSession>(driver(), plugin().acceptsTime);
    if (!session->start(viewport)) {
        ADD_FAILURE() << session->error();
        return nullptr;
    }
    // Only started sessions get here. Each is held by pointer, so the address returned stays valid
    // when the vector grows.
    sessions_.push_back(std::move(session));
    return sessions_.back().get();
}

void PluginTest::setParameter(FFInstanceID instance, const std::string& name, float value) const {
    const auto& parameters = plugin().parameters;
    for (FFUInt32 i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name != name) continue;
        EXPECT_EQ(driver().setParameter(instance, i, value), ffgl::kSuccess) << name;
        return;
    }
    ADD_FAILURE() << "no parameter " << name;
}

Picture PluginTest::render(runner::EffectSession& session, const Picture& picture,
                           int index) const {
    const FFGLViewportStruct& viewport = session.viewport();
    // Not an ASSERT, which cannot be used in a function that returns a value: the output is read
    // even after a failed frame.
    EXPECT_EQ(session.renderFrame(picture, viewport.width, viewport.height,
                                  runner::FrameTime::at(index, 30.0, 120.0f)),
              ffgl::kSuccess)
        << "frame " << index;
    return session.readOutput();
}

}  // namespace hosttest
