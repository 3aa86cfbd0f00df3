// A frame rendered below full scale reaches the host through the blit: it covers exactly the
// host's viewport, wherever that sits in the framebuffer, and looks like the full-scale frame
// apart from the detail the lower resolution cannot hold.
#include <array>

#include "PluginHost.h"
#include "tests/ParameterTable.h"

namespace hosttest {
namespace {

using RenderScaleTest = PluginTest;

// A colour the effect never draws: an untouched host pixel keeps it.
constexpr Rgba kHostColour = {255, 0, 255, 255};
constexpr float kHostClear[4] = {1.0f, 0.0f, 1.0f, 1.0f};

// Opaque and linear in x and y, except one bright column: bilinear resampling keeps the ramps
// and halves the column.
constexpr std::uint32_t kColumn = 63;
Picture rampsWithColumn(std::uint32_t width, std::uint32_t height) {
    Picture picture(std::size_t{width} * height * 4);
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            std::uint8_t* p = &picture[(std::size_t{y} * width + x) * 4];
            p[0] = static_cast<std::uint8_t>(x == kColumn ? 250 : 20 + x);
            p[1] = static_cast<std::uint8_t>(x == kColumn ? 250 : 40 + 6 * y);
            p[2] = 120;
            p[3] = 255;
        }
    }
    return picture;
}

// One more frame of the picture the session holds, drawn over a host framebuffer filled with
// kHostColour. Returns the whole framebuffer.
Picture frameOverHostColour(const runner::HostDriver& driver, runner::EffectSession& session) {
    const runner::HostFramebuffer& host = session.framebuffer();
    host.clear(kHostClear[0], kHostClear[1], kHostClear[2], kHostClear[3]);
    const FFGLViewportStruct& viewport = session.viewport();
    glBindFramebuffer(GL_FRAMEBUFFER, host.name());
    glViewport(static_cast<GLint>(viewport.x), static_cast<GLint>(viewport.y),
               static_cast<GLsizei>(viewport.width), static_cast<GLsizei>(viewport.height));
    FFGLTextureStruct input = session.input().record();
    const std::array<FFGLTextureStruct*, 1> inputs = {&input};
    EXPECT_EQ(driver.process(session.instance(), inputs, host.name()), ffgl::kSuccess);
    return host.readPixels();
}

TEST_F(RenderScaleTest, HalfScaleFillsTheViewportThroughTheBlitAndMatchesFullScale) {
    const FFGLViewportStruct viewport{6, 4, 128, 24};
    const Picture picture = rampsWithColumn(128, 24);
    runner::EffectSession* full = startSession(viewport);
    runner::EffectSession* half = startSession(viewport);
    ASSERT_NE(full, nullptr);
    ASSERT_NE(half, nullptr);
    struct Setting {
        runner::EffectSession* session;
        float renderScale;  // option index
    };
    // "Full Frame" without motion reveal: the host's input reaches the main pass unstabilised, so
    // the two frames differ by the render scale and the blit alone.
    for (const Setting& setting : {Setting{full, testparams::optionValue("Render_Scale", "Full")},
                                   Setting{half, testparams::optionValue("Render_Scale", "50%")}}) {
        setParameter(setting.session->instance(), "Hits", 0.0f);
        setParameter(setting.session->instance(), "Scope", 0.0f);
        setParameter(setting.session->instance(), "Render_Scale", setting.renderScale);
        render(*setting.session, picture, 0);
    }
    const Picture fullFrame = frameOverHostColour(driver(), *full);
    const Picture halfFrame = frameOverHostColour(driver(), *half);

    // Every viewport pixel is drawn and nothing outside the viewport is.
    const std::uint32_t hostWidth = viewport.x + viewport.width;
    const std::uint32_t hostHeight = viewport.y + viewport.height;
    for (std::uint32_t y = 0; y < hostHeight; ++y) {
        for (std::uint32_t x = 0; x < hostWidth; ++x) {
            const bool inside = x >= viewport.x && y >= viewport.y;
            const Rgba pixel = pixelAt(halfFrame, hostWidth, x, y);
            if (inside) {
                ASSERT_EQ(pixel[3], 255) << "viewport pixel (" << x << ", " << y << ")";
                ASSERT_NE(pixel, kHostColour) << "viewport pixel (" << x << ", " << y << ")";
            } else {
                ASSERT_EQ(pixel, kHostColour) << "outside pixel (" << x << ", " << y << ")";
            }
        }
    }

    // Away from the column the two scales agree to the rounding of the half-size target; the
    // column itself is averaged with its neighbour.
    for (std::uint32_t y = viewport.y; y < hostHeight; ++y) {
        for (std::uint32_t x = viewport.x; x < hostWidth; ++x) {
            const std::uint32_t column = x - viewport.x;
            const Rgba wanted = pixelAt(fullFrame, hostWidth, x, y);
            const Rgba got = pixelAt(halfFrame, hostWidth, x, y);
            if (column + 3 >= kColumn && column <= kColumn + 3) continue;
            for (int c = 0; c < 4; ++c)
                ASSERT_NEAR(got[c], wanted[c], 4) << "pixel (" << x << ", " << y << ")";
        }
    }
    const Rgba sharp = pixelAt(fullFrame, hostWidth, viewport.x + kColumn, viewport.y + 12);
    const Rgba soft = pixelAt(halfFrame, hostWidth, viewport.x + kColumn, viewport.y + 12);
    EXPECT_NEAR(sharp[1], 250, 3);
    EXPECT_LT(soft[1], 200);
}

}  // namespace
}  // namespace hosttest
