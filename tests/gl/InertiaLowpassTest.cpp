// The inertia low-pass program on a small float field against a CPU computation of its nine-tap
// golden-angle disc.
#include <algorithm>
#include <cmath>

#include "glsl/inertia_lowpass_frag.h"
#include "tests/gl/CpuImage.h"
#include "tests/gl/FieldProgram.h"
#include "tests/gl/GLTestFixture.h"

namespace gltest {
namespace {

CpuImage lowpassReference(const CpuImage& physics, double aspYX) {
    return CpuImage::generate(physics.width(), physics.height(), [&](int x, int y) {
        double sum[2] = {0, 0}, total = 0;
        for (int k = 0; k <= 8; ++k) {
            const double angle = 2.39996 * k;
            const double radius = k == 0 ? 0.0 : 0.04 * std::sqrt(k / 8.0);
            const double weight = k == 0 ? 2.0 : 1.0;
            const Pixel p = physics.sample(
                std::clamp(physics.u(x) + std::cos(angle) * radius * aspYX, 0.0, 1.0),
                std::clamp(physics.v(y) + std::sin(angle) * radius, 0.0, 1.0));
            sum[0] += weight * p[2];
            sum[1] += weight * p[3];
            total += weight;
        }
        return Pixel{float(sum[0] / total), float(sum[1] / total), 0.0f, 1.0f};
    });
}

class InertiaLowpassTest : public GLTest {};

TEST_F(InertiaLowpassTest, AveragesTheDisplacementOverACircularDisc) {
    // Velocities in rg must not leak into the result; displacements vary from texel to texel.
    const CpuImage physics = CpuImage::generate(48, 27, [](int x, int y) {
        return Pixel{5.0f, -5.0f, 0.16f * noise(x, y, 1) - 0.08f, 0.16f * noise(x, y, 2) - 0.08f};
    });
    Target source(physics.width(), physics.height()), out(physics.width(), physics.height());
    source.upload(physics.texels());
    FieldProgram program(glsl::inertia_lowpass_frag);
    for (const float aspYX : {0.5625f, 1.0f, 1.7778f}) {
        SCOPED_TRACE(testing::Message() << "aspYX " << aspYX);
        draw(program, out, [&] {
            bindTexture(program, "physTex", 0, source.texture());
            setFloat(program, "aspYX", aspYX);
        });
        expectImageNear(out.read(), lowpassReference(physics, aspYX), 2e-5f);
    }
}

}  // namespace
}  // namespace gltest
