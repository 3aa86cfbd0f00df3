// The relief pass drawn on a small field with the effect's own uniforms, its three targets read
// back and compared with a CPU computation of the relief terms at every texel.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "effect/Pulsetrail.h"
#include "pipeline/FrameworkPrograms.h"
#include "pipeline/ReliefPass.h"
#include "tests/gl/CpuImage.h"
#include "tests/gl/GLTestFixture.h"
#include "tests/gl/ReliefReference.h"

namespace gltest {
namespace {

std::vector<Pixel> readTexture(GLuint texture, int width, int height) {
    std::vector<Pixel> texels(static_cast<size_t>(width * height));
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_FLOAT, texels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return texels;
}

float halfFloatTolerance(const Pixel& expected) {
    float largest = 1.0f;
    for (float v : expected) largest = std::max(largest, std::fabs(v));
    return 2e-3f * largest;
}

// A subject off the centre: crisp mask, soft and wide blurs widening around it, a luma ramp.
CpuImage subjectField(int width, int height) {
    return CpuImage::generate(width, height, [&](int x, int y) -> Pixel {
        const double u = (x + 0.5) / width, v = (y + 0.5) / height;
        const double d = std::hypot((u - 0.45) * 1.6, v - 0.55);
        return {static_cast<float>(1 - std::clamp((d - 0.25) / 0.1, 0.0, 1.0)),
                static_cast<float>(1 - std::clamp((d - 0.15) / 0.35, 0.0, 1.0)),
                static_cast<float>(1 - std::clamp((d - 0.05) / 0.6, 0.0, 1.0)),
                static_cast<float>(0.3 + 0.5 * u * v)};
    });
}

class ReliefPassTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        ASSERT_TRUE(quad_.Initialise());
    }
    void TearDown() override {
        pass_.Release();
        programs_.Free();
        quad_.Release();
        GLTest::TearDown();
    }

    pipeline::FrameworkPrograms programs_;
    pipeline::ReliefPass pass_;
    ffglex::FFGLScreenQuad quad_;
};

TEST_F(ReliefPassTest, TermsMatchTheirFormulaAtEveryTexel) {
    const int w = 16, h = 10;
    const CpuImage field = subjectField(w, h);
    const CpuImage physics = CpuImage::generate(w, h, [&](int x, int y) -> Pixel {
        return {0.05f * static_cast<float>(x - 8), -0.03f * static_cast<float>(y), 0, 0};
    });
    Target maskTexture(w, h), physicsTexture(w, h);
    maskTexture.upload(field.texels());
    physicsTexture.upload(physics.texels());

    Pulsetrail effect;
    const float studio3D = 0.8f;
    effect.GetParam("Studio_3D")->SetValue(studio3D);
    const pipeline::Size resolution{64, 32};
    ASSERT_TRUE(pass_.Run(effect, programs_,
                          {.field = {w, h},
                           .resolution = resolution,
                           .maskField = maskTexture.texture(),
                           .physicsField = physicsTexture.texture()},
                          quad_));
    expectNoGLError("relief pass");
    const pipeline::ReliefTextures textures = pass_.Output();
    const std::vector<Pixel> light = readTexture(textures[0], w, h);
    const std::vector<Pixel> tube = readTexture(textures[1], w, h);
    const std::vector<Pixel> edge = readTexture(textures[2], w, h);

    // The effect is not running, so its clock stands at 0.
    const ReliefSetting setting{studio3D * 0.6, studio3D * 0.7, 2.0, 0.0};
    int onTube = 0, shadowed = 0, lumpsApart = 0;
    double lumpRange = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            SCOPED_TRACE(testing::Message() << "texel (" << x << ", " << y << ")");
            const ReliefTerms t = reliefTerms(field, physics, field.u(x), field.v(y), setting);
            const auto f = [](double v) { return static_cast<float>(v); };
            const size_t i = static_cast<size_t>(y * w + x);
            // Half floats keep about three significant digits; this small field's slopes reach
            // ten units and more. The tube's lumps are compared apart from its profile: a hash of
            // the noise just below 1 on one side can be just above 0 on the other.
            const Pixel lightExpected = {f(t.slope[0]), f(t.slope[1]), f(t.bodyVel[0]),
                                         f(t.bodyVel[1])};
            const Pixel tubeExpected = {f(t.tube[0]), f(t.tube[1]), f(t.tube[2] - t.tube[3]), 0};
            const Pixel tubeActual = {tube[i][0], tube[i][1], tube[i][2] - tube[i][3], 0};
            EXPECT_PIXEL_NEAR(light[i], lightExpected, halfFloatTolerance(lightExpected));
            EXPECT_PIXEL_NEAR(tubeActual, tubeExpected, halfFloatTolerance(tubeExpected));
            lumpsApart += std::fabs(tube[i][3] - t.tube[3]) > 2e-3 ? 1 : 0;
            lumpRange = std::max(lumpRange, std::fabs(t.tube[3]));
            EXPECT_PIXEL_NEAR(edge[i],
                              (Pixel{f(t.ao), f(t.shadow), f(t.inward[0]), f(t.inward[1])}), 2e-3f);
            onTube += t.tube[2] > 0.2 ? 1 : 0;
            shadowed += t.shadow > 0.1 ? 1 : 0;
        }
    }
    // The fixture crosses the tube and the shadow, so both were compared where they show; the
    // lumps follow the noise but at a few texels.
    EXPECT_GT(onTube, 0);
    EXPECT_GT(shadowed, 0);
    EXPECT_LE(lumpsApart, w * h / 40);
    EXPECT_GT(lumpRange, 0.05);
}

}  // namespace
}  // namespace gltest
