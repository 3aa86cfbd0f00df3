// Instances made, driven and removed again and again in one context, as hosts do when clips are
// triggered: every cycle renders, and once the last instance has gone no GL object of the plugin
// is left alive. PULSETRAIL_CHURN_CYCLES sets the number of cycles (20 unless set; the full run
// uses 1000).
#include <GL/glew.h>

#include <algorithm>
#include <iostream>

#include "LiveGLNames.h"
#include "LongRunCount.h"
#include "PluginHost.h"
#include "ResidentMemory.h"
#include "tests/ParameterTable.h"

namespace hosttest {
namespace {

using ChurnTest = PluginTest;

TEST_F(ChurnTest, CyclesLeaveNoGLObjectAlive) {
    const FFGLViewportStruct sizes[] = {{0, 0, 32, 18}, {0, 0, 18, 32}, {0, 0, 1, 40}};
    const std::pair<const char*, float> paths[][3] = {
        {{"Motion_Mode", 0.0f}, {"Debris", 0.0f}, {"Render_Scale", 0.0f}},
        {{"Motion_Mode", 1.0f}, {"Debris", 0.35f}, {"Render_Scale", 3.0f}},
        {{"Motion_Mode", 1.0f}, {"Debris", 1.0f}, {"Studio_3D", 1.0f}}};
    const LiveGLNames before = LiveGLNames::count();
    const int cycles = longRunCount("PULSETRAIL_CHURN_CYCLES", 20);
    long warmKilobytes = 0;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        const FFGLViewportStruct& viewport = sizes[cycle % std::size(sizes)];
        runner::EffectSession* session = startSession(viewport);
        ASSERT_NE(session, nullptr) << "cycle " << cycle;
        for (const auto& [name, value] : paths[cycle % std::size(paths)])
            setParameter(session->instance(), name, value);
        const Picture input = opaqueGradient(viewport.width, viewport.height);
        for (int frame = 0; frame < 2; ++frame) render(*session, input, frame);
        ASSERT_EQ(session->stop(), ffgl::kSuccess) << "cycle " << cycle;
        if (cycle == std::min(cycles - 1, 4)) warmKilobytes = residentKilobytes();
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    const LiveGLNames after = LiveGLNames::count();
    EXPECT_EQ(after, before) << "alive before: " << before << "\nalive after: " << after;
    const long growth = residentKilobytes() - warmKilobytes;
    RecordProperty("cycles", cycles);
    RecordProperty("resident_growth_after_warm_up_kb", static_cast<int>(growth));
    std::cout << cycles << " cycles; resident memory after warm-up grew by " << growth << " kB\n";
}

}  // namespace
}  // namespace hosttest
