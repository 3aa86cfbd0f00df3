// The inertia low-pass on small float fields against a CPU computation of the same steps read
// texel by texel: each displacement limited, averaged over blocks, smoothed across, then down, then
// faded out at rest.
#include <algorithm>
#include <cmath>
#include <vector>

#include "pipeline/InertiaKernel.h"
#include "pipeline/InertiaLowPass.h"
#include "tests/gl/CpuImage.h"
#include "tests/gl/FieldProgram.h"
#include "tests/gl/GLTestFixture.h"
#include "tests/gl/ProbeTest.h"

namespace gltest {
namespace {

using pipeline::inertiaKernelReach;
using pipeline::inertiaKernelWeight;

double smoothstep(double a, double b, double x) {
    const double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

CpuImage lowpassReference(const CpuImage& physics) {
    const int n = pipeline::InertiaKernel::kReduction;
    const pipeline::Size size = pipeline::inertiaFieldSize({physics.width(), physics.height()});
    const CpuImage reduced = CpuImage::generate(size.width, size.height, [&](int x, int y) {
        double sum[2] = {0, 0};
        for (int j = 0; j < n; ++j) {
            for (int i = 0; i < n; ++i) {
                const Pixel p = physics.texel(x * n + i, y * n + j);
                const double length = std::hypot(p[2], p[3]);
                const double limit = length > 0.02 ? 0.02 / length : 1.0;
                sum[0] += p[2] * limit / (n * n);
                sum[1] += p[3] * limit / (n * n);
            }
        }
        return Pixel{float(sum[0]), float(sum[1]), 0.0f, 1.0f};
    });
    const int reach = inertiaKernelReach(size.height);
    std::vector<double> weight;
    for (int d = 0; d <= reach; ++d) weight.push_back(inertiaKernelWeight(d, size.height));
    const auto w = [&](int d) { return weight[static_cast<size_t>(std::abs(d))]; };
    const auto smooth = [&](const CpuImage& from, int dx, int dy) {
        return CpuImage::generate(size.width, size.height, [&](int x, int y) {
            double sum[2] = {0, 0};
            for (int d = -reach; d <= reach; ++d) {
                const Pixel p = from.texel(x + d * dx, y + d * dy);
                sum[0] += w(d) * p[0];
                sum[1] += w(d) * p[1];
            }
            return Pixel{float(sum[0]), float(sum[1]), 0.0f, 1.0f};
        });
    };
    CpuImage result = smooth(smooth(reduced, 1, 0), 0, 1);
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            Pixel& p = result.at(x, y);
            const double rest = smoothstep(0.0015, 0.005, std::hypot(p[0], p[1]));
            p[0] = float(p[0] * rest);
            p[1] = float(p[1] * rest);
        }
    }
    return result;
}

class InertiaLowpassTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        ASSERT_TRUE(quad_.Initialise());
        ASSERT_TRUE(lowPass_.Compile());
    }
    void TearDown() override {
        lowPass_.Free();
        quad_.Release();
        GLTest::TearDown();
    }

    ffglex::FFGLScreenQuad quad_;
    pipeline::InertiaLowPass lowPass_;
};

TEST_F(InertiaLowpassTest, MatchesTheKernelTexelByTexel) {
    // Velocities in rg must not leak into the result. Displacement noise from texel to texel, a
    // strong patch whose texels the limit shortens, and a faint one at rest; fields whose sides
    // do and do not divide into whole blocks, with an odd and an even reach; the tap count goes
    // from one to two and back, so the smoothing program is rebuilt for each.
    for (const auto& [width, height] : {std::pair{50, 27}, std::pair{30, 150}, std::pair{64, 36}}) {
        SCOPED_TRACE(testing::Message() << width << " x " << height);
        const CpuImage physics = CpuImage::generate(width, height, [&](int x, int y) {
            float dx = 0.03f * noise(x, y, 1) - 0.015f, dy = 0.03f * noise(x, y, 2) - 0.015f;
            if (x < width / 3 && y < height / 2) dx += 0.06f;
            if (x > width / 2 && y > height / 2) dx = dy = 0.002f * noise(x, y, 3);
            return Pixel{5.0f, -5.0f, dx, dy};
        });
        Target source(width, height);
        source.upload(physics.texels());
        const pipeline::Size reduced = pipeline::inertiaFieldSize({width, height});
        framework::RenderTarget scratch, out;
        ASSERT_TRUE(scratch.Allocate(reduced.width, reduced.height, GL_RGBA16F));
        ASSERT_TRUE(out.Allocate(reduced.width, reduced.height, GL_RGBA16F));
        lowPass_.Run({source.texture(), &scratch, &out}, quad_);
        expectImageNear(readTarget(out), lowpassReference(physics), 2e-4f);
        scratch.Release();
        out.Release();
    }
}

}  // namespace
}  // namespace gltest
