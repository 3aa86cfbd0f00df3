// Instances made, driven and removed again and again in one context, as hosts do when clips are
// triggered: every cycle renders, and once the last instance has gone no GL object of the plugin
// is left alive. Beside an instance that stays alive, the memory the process allocated must not
// grow either. Alone, the last instance of every cycle empties the program cache and the next one
// compiles every program again; what the driver keeps pooled then swings by several megabytes
// from one cycle to the next without growing, so that row records the memory without checking
// it. PULSETRAIL_CHURN_CYCLES sets the number of cycles (20 unless set; the full run uses 1000).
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

// The parameter: whether another instance stays alive in the context through the cycles.
class ChurnTest : public PluginTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ChurnTest, CyclesLeaveNoGLObjectAlive) {
    const FFGLViewportStruct sizes[] = {{0, 0, 32, 18}, {0, 0, 18, 32}, {0, 0, 1, 40}};
    const std::pair<const char*, float> paths[][3] = {
        {{"Motion_Mode", 0.0f}, {"Debris", 0.0f}, {"Render_Scale", 0.0f}},
        {{"Motion_Mode", 1.0f}, {"Debris", 0.35f}, {"Render_Scale", 3.0f}},
        {{"Motion_Mode", 1.0f}, {"Debris", 1.0f}, {"Studio_3D", 1.0f}}};
    const LiveGLNames before = LiveGLNames::count();
    const int cycles = longRunCount("PULSETRAIL_CHURN_CYCLES", 20);
    long warmKilobytes = 0;
    runner::EffectSession* keeper = nullptr;
    if (GetParam()) {
        keeper = startSession(sizes[0]);
        ASSERT_NE(keeper, nullptr);
        render(*keeper, opaqueGradient(sizes[0].width, sizes[0].height), 0);
    }
    for (int cycle = 0; cycle < cycles; ++cycle) {
        const FFGLViewportStruct& viewport = sizes[cycle % std::size(sizes)];
        runner::EffectSession* session = startSession(viewport);
        ASSERT_NE(session, nullptr) << "cycle " << cycle;
        for (const auto& [name, value] : paths[cycle % std::size(paths)])
            setParameter(session->instance(), name, value);
        const Picture input = opaqueGradient(viewport.width, viewport.height);
        for (int frame = 0; frame < 2; ++frame) render(*session, input, frame);
        ASSERT_EQ(session->stop(), ffgl::kSuccess) << "cycle " << cycle;
        if (cycle == std::min(cycles - 1, 4)) warmKilobytes = anonymousResidentKilobytes();
    }
    if (keeper) {
        ASSERT_EQ(keeper->stop(), ffgl::kSuccess);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    const LiveGLNames after = LiveGLNames::count();
    EXPECT_EQ(after, before) << "alive before: " << before << "\nalive after: " << after;
    const long growth = anonymousResidentKilobytes() - warmKilobytes;
    RecordProperty("cycles", cycles);
    RecordProperty("resident_growth_after_warm_up_kb", static_cast<int>(growth));
    std::cout << cycles << " cycles; anonymous resident memory after warm-up grew by " << growth
              << " kB\n";
    if (GetParam() && kResidentMemoryShowsGrowth) {
        EXPECT_LE(growth, kResidentToleranceKilobytes);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryChurn, ChurnTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& row) {
                             return row.param ? "besidealiveinstance" : "alone";
                         });

}  // namespace
}  // namespace hosttest
