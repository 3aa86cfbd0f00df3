// Instances made, driven and removed again and again in one context, as hosts do when clips are
// triggered: every cycle renders, and once the last instance has gone no GL object of the plugin
// is left alive. PULSETRAIL_CHURN_CYCLES sets the number of cycles (20 unless set; the full run
// uses 1000).
#include <GL/glew.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "PluginHost.h"
#include "tests/ParameterTable.h"

namespace hosttest {
namespace {

using ChurnTest = PluginTest;

int churnCycles() {
    const char* text = std::getenv("PULSETRAIL_CHURN_CYCLES");
    const int cycles = text != nullptr ? std::atoi(text) : 0;
    return cycles > 0 ? cycles : 20;
}

// GL names alive in the context, by kind, among the first kProbedNames names.
struct LiveNames {
    static constexpr GLuint kProbedNames = 16384;
    int textures = 0, framebuffers = 0, renderbuffers = 0, programs = 0, shaders = 0, buffers = 0,
        vertexArrays = 0, queries = 0, samplers = 0;

    static LiveNames count() {
        LiveNames live;
        for (GLuint name = 1; name <= kProbedNames; ++name) {
            live.textures += glIsTexture(name);
            live.framebuffers += glIsFramebuffer(name);
            live.renderbuffers += glIsRenderbuffer(name);
            live.programs += glIsProgram(name);
            live.shaders += glIsShader(name);
            live.buffers += glIsBuffer(name);
            live.vertexArrays += glIsVertexArray(name);
            live.queries += glIsQuery(name);
            live.samplers += glIsSampler(name);
        }
        return live;
    }
    bool operator==(const LiveNames&) const = default;
};

std::ostream& operator<<(std::ostream& out, const LiveNames& n) {
    return out << n.textures << " textures, " << n.framebuffers << " framebuffers, "
               << n.renderbuffers << " renderbuffers, " << n.programs << " programs, " << n.shaders
               << " shaders, " << n.buffers << " buffers, " << n.vertexArrays << " vertex arrays, "
               << n.queries << " queries, " << n.samplers << " samplers";
}

long residentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

TEST_F(ChurnTest, CyclesLeaveNoGLObjectAlive) {
    const FFGLViewportStruct sizes[] = {{0, 0, 32, 18}, {0, 0, 18, 32}, {0, 0, 1, 40}};
    const std::pair<const char*, float> paths[][3] = {
        {{"Motion_Mode", 0.0f}, {"Debris", 0.0f}, {"Render_Scale", 0.0f}},
        {{"Motion_Mode", 1.0f}, {"Debris", 0.35f}, {"Render_Scale", 3.0f}},
        {{"Motion_Mode", 1.0f}, {"Debris", 1.0f}, {"Studio_3D", 1.0f}}};
    const LiveNames before = LiveNames::count();
    const int cycles = churnCycles();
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
    const LiveNames after = LiveNames::count();
    EXPECT_EQ(after, before) << "alive before: " << before << "\nalive after: " << after;
    const long growth = residentKilobytes() - warmKilobytes;
    RecordProperty("cycles", cycles);
    RecordProperty("resident_growth_after_warm_up_kb", static_cast<int>(growth));
    std::cout << cycles << " cycles; resident memory after warm-up grew by " << growth << " kB\n";
}

}  // namespace
}  // namespace hosttest
