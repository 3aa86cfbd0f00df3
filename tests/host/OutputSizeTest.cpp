// Outputs of every shape render: strips one pixel wide or high, tall pixel-mapped fixtures far
// beyond 34:1, a single pixel. Each frame of a partly transparent input succeeds, leaves no GL
// error and is premultiplied.
#include <GL/glew.h>

#include "PluginHost.h"

namespace hosttest {
namespace {

using OutputSizeTest = PluginTest;

TEST_F(OutputSizeTest, EveryShapeRendersWithoutAGLError) {
    const FFGLViewportStruct sizes[] = {{0, 0, 1, 40},   {0, 0, 3, 104}, {0, 0, 16, 600},
                                        {0, 0, 1, 2048}, {0, 0, 2, 59},  {0, 0, 1, 33},
                                        {0, 0, 1, 1},    {0, 0, 600, 1}, {0, 0, 4096, 2}};
    for (const FFGLViewportStruct& viewport : sizes) {
        runner::EffectSession* session = startSession(viewport);
        ASSERT_NE(session, nullptr);
        while (glGetError() != GL_NO_ERROR) {
        }
        const Picture input = translucentGradient(viewport.width, viewport.height);
        for (int frame = 0; frame < 2; ++frame) {
            const Picture output = render(*session, input, frame);
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR))
                << viewport.width << " x " << viewport.height;
            EXPECT_TRUE(partlyTransparent(output)) << viewport.width << " x " << viewport.height;
            EXPECT_TRUE(premultiplied(output)) << viewport.width << " x " << viewport.height;
        }
        session->stop();
    }
}

}  // namespace
}  // namespace hosttest
