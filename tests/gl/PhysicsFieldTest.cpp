// The physics program (spring and physics outputs) on small float fields with a synthetic moving
// disc, against the CPU computation of the whole Lucas-Kanade and spring step.
#include <algorithm>
#include <cmath>

#include "glsl/physics_frag.h"
#include "glsl/physics_signal_frag.h"
#include "pipeline/FieldSet.h"
#include "tests/gl/CpuImage.h"
#include "tests/gl/FieldProgram.h"
#include "tests/gl/GLTestFixture.h"
#include "tests/gl/PhysicsReference.h"

namespace gltest {
namespace {

constexpr int kField = 32;
constexpr double kRadius = 7.0;  // texels
const double kDamping = 2.0 * 0.35 * std::sqrt(101.0);

// Mask field of a soft disc centred at (cx, cy) in texels: r mask, g soft mask, b, a luma.
CpuImage discField(double cx, double cy) {
    return CpuImage::generate(kField, kField, [&](int x, int y) {
        const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
        const float soft = float(1.0 / (1.0 + std::exp((d - kRadius) / 1.5)));
        return Pixel{soft > 0.5f ? 1.0f : 0.0f, soft, soft, 0.6f * soft};
    });
}

// A state at rest whose spring field remembers `before` as the previous frame's signal.
PhysicsState restingAfter(const CpuImage& before) {
    PhysicsState state{CpuImage(kField, kField), CpuImage(kField, kField)};
    for (int y = 0; y < kField; ++y)
        for (int x = 0; x < kField; ++x)
            state.spring.at(x, y) = Pixel{0, 0, before.texel(x, y)[1], before.texel(x, y)[3]};
    return state;
}

// A state in motion: velocities, spring velocities and displacements that vary over the field.
PhysicsState movingAfter(const CpuImage& before) {
    PhysicsState state = restingAfter(before);
    for (int y = 0; y < kField; ++y) {
        for (int x = 0; x < kField; ++x) {
            const double s = std::sin(0.3 * x + 0.2 * y), c = std::cos(0.25 * x - 0.15 * y);
            state.physics.at(x, y) =
                Pixel{float(s), float(-0.7 * c), float(0.05 * c), float(-0.04 * s)};
            state.spring.at(x, y)[0] = float(0.4 * c);
            state.spring.at(x, y)[1] = float(0.3 * s);
        }
    }
    return state;
}

// Every channel of `actual` within a thousandth of that channel's range in `expected`.
void expectWithinThousandthOfRange(const CpuImage& actual, const CpuImage& expected) {
    for (int k = 0; k < 4; ++k) {
        float low = 0.0f, high = 0.0f, worst = 0.0f;
        for (size_t i = 0; i < expected.texels().size(); ++i) {
            const float e = expected.texels()[i][k];
            low = std::min(low, e);
            high = std::max(high, e);
            worst = std::max(worst, std::abs(actual.texels()[i][k] - e));
        }
        EXPECT_LE(worst, 1e-3f * (high - low)) << "channel " << k;
    }
}

class PhysicsFieldTest : public GLTest {
protected:
    // Draws one step from the old state as the pipeline does: the signal terms with their margin,
    // then the spring and the physics field at once.
    PhysicsState drawPhysics(const CpuImage& field, const PhysicsState& previous,
                             const PhysicsUniforms& m) {
        const int w = field.width(), h = field.height();
        constexpr int margin = pipeline::FieldSet::kSignalMargin;
        Target fieldTarget(w, h), physics(w, h), spring(w, h), springOut(w, h), physicsOut(w, h),
            terms(w + 2 * margin, h + 2 * margin);
        fieldTarget.upload(field.texels());
        physics.upload(previous.physics.texels());
        spring.upload(previous.spring.texels());
        const float texelW = 1.0f / static_cast<float>(w), texelH = 1.0f / static_cast<float>(h);
        draw(signalProgram_, terms, [&] {
            bindTexture(signalProgram_, "fieldTex", 0, fieldTarget.texture());
            bindTexture(signalProgram_, "physVTex", 1, spring.texture());
            setVec2(signalProgram_, "fieldTexel", texelW, texelH);
            glUniform1i(glGetUniformLocation(signalProgram_, "margin"), margin);
            setFloat(signalProgram_, "dt", float(m.dt));
        });
        drawPair(program_, springOut, physicsOut, [&] {
            bindTexture(program_, "fieldTex", 0, fieldTarget.texture());
            bindTexture(program_, "physTex", 1, physics.texture());
            bindTexture(program_, "physVTex", 2, spring.texture());
            bindTexture(program_, "signalTex", 3, terms.texture());
            setVec2(program_, "fieldTexel", texelW, texelH);
            setFloat(program_, "dt", float(m.dt));
            setFloat(program_, "warm", float(m.warm));
            setFloat(program_, "inertia", float(m.inertia));
        });
        return {readBack(springOut), readBack(physicsOut)};
    }

    // Draws one frame and checks both outputs against the reference from the same inputs.
    PhysicsState stepAndCompare(const CpuImage& field, const PhysicsState& previous,
                                const PhysicsUniforms& m) {
        const PhysicsState drawn = drawPhysics(field, previous, m);
        const PhysicsState expected = physicsReference(field, previous, m);
        {
            SCOPED_TRACE("spring field");
            expectImageNear(drawn.spring.texels(), expected.spring, 2e-5f);
        }
        {
            SCOPED_TRACE("physics field");
            expectImageNear(drawn.physics.texels(), expected.physics, 2e-5f);
        }
        return drawn;
    }

    FieldProgram signalProgram_{glsl::physics_signal_frag};
    FieldProgram program_{glsl::physics_frag};
};

TEST_F(PhysicsFieldTest, BothStagesMatchTheReferenceOnAMovingDisc) {
    const CpuImage before = discField(16.0, 16.0);
    const CpuImage now = discField(16.5, 15.7);
    // The window near the corner reads the field's clamped edge.
    const CpuImage cornerBefore = discField(2.0, 3.0), cornerNow = discField(2.6, 2.5);
    const struct {
        const char* what;
        const CpuImage& now;
        PhysicsState previous;
        PhysicsUniforms uniforms;
    } cases[] = {
        {"from rest", now, restingAfter(before), {1.0 / 60.0, 1.0, 1.0}},
        {"in motion", now, movingAfter(before), {1.0 / 60.0, 1.0, 1.0}},
        {"in motion, long step, half inertia", now, movingAfter(before), {1.0 / 15.0, 1.0, 0.5}},
        {"in motion, short step, no inertia", now, movingAfter(before), {1.0 / 240.0, 1.0, 0.0}},
        {"over the corner, in motion",
         cornerNow,
         movingAfter(cornerBefore),
         {1.0 / 60.0, 1.0, 1.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        stepAndCompare(c.now, c.previous, c.uniforms);
    }
}

TEST_F(PhysicsFieldTest, BodyVelocityFollowsTheDiscWhereItsEdgeMoves) {
    // Half a texel per frame at 60 frames per second.
    const double speed = 0.5 / kField * 60.0;
    const struct { double dx, dy; } cases[] = {{0.5, 0.0}, {-0.5, 0.0}, {0.0, 0.5}, {0.0, -0.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "moved by (" << c.dx << ", " << c.dy << ") texels");
        const PhysicsState result =
            drawPhysics(discField(16.0 + c.dx, 16.0 + c.dy), restingAfter(discField(16.0, 16.0)),
                        {1.0 / 60.0, 1.0, 1.0});
        // The two edge texels on the axis of motion; the window sees the edge there.
        const int along = c.dx != 0.0 ? 0 : 1;
        for (const int offset : {-7, 6}) {
            const int x = along == 0 ? 16 + offset : 16;
            const int y = along == 0 ? 16 : 16 + offset;
            const Pixel vel = result.physics.texel(x, y);
            const double expected = 0.6 * speed * (c.dx + c.dy > 0 ? 1.0 : -1.0);
            EXPECT_NEAR(vel[along], expected, 0.3 * std::abs(expected)) << "at " << x << ", " << y;
            EXPECT_NEAR(vel[1 - along], 0.0, 0.1 * std::abs(expected)) << "at " << x << ", " << y;
        }
        // Far from the disc nothing moves.
        EXPECT_PIXEL_NEAR(result.physics.texel(0, 0), (Pixel{0, 0, 0, 0}), 1e-6f);
    }
}

TEST_F(PhysicsFieldTest, SpringIsDrivenByTheClampedAccelerationAndItsDisplacementIsLimited) {
    // An empty field (nothing to track) and a uniform state: the body velocity decays with
    // keep = exp(-4 dt), and each texel computes the same spring step.
    const double dt = 1.0 / 60.0, keep = std::exp(-4.0 * dt);
    const struct {
        const char* what;
        double inertia;
        Pixel physics, spring;
        double sv[2], d[2];
    } cases[] = {
        // Acceleration 2 (keep - 1) / dt = -7.7 per component is limited to -6 / +6.
        {"driven",
         1.0,
         {2, -2, 0.02f, -0.01f},
         {0.1f, 0, 0, 0},
         {0.1 + (-101 * 0.02 - kDamping * 0.1 + 3 * 6) * dt, (-101 * -0.01 - 3 * 6) * dt},
         {}},
        {"no inertia: no drive",
         0.0,
         {2, -2, 0.02f, -0.01f},
         {0.1f, 0, 0, 0},
         {0.1 + (-101 * 0.02 - kDamping * 0.1) * dt, (-101 * -0.01) * dt},
         {}},
        {"displacement at the limit",
         0.0,
         {0, 0, 0.075f, -0.075f},
         {3, -3, 0, 0},
         {3 + (-101 * 0.075 - kDamping * 3) * dt, -3 + (101 * 0.075 + kDamping * 3) * dt},
         {0.08, -0.08}},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.what);
        if (c.d[0] == 0.0)
            for (int i = 0; i < 2; ++i) c.d[i] = c.physics[2 + i] + c.sv[i] * dt;
        const PhysicsState result =
            drawPhysics(CpuImage(8, 8), {CpuImage(8, 8, c.spring), CpuImage(8, 8, c.physics)},
                        {dt, 1.0, c.inertia});
        const Pixel spring = result.spring.texel(3, 4), physics = result.physics.texel(3, 4);
        const Pixel expectedSpring{float(c.sv[0]), float(c.sv[1]), 0, 0};
        const Pixel expectedPhysics{float(c.physics[0] * keep), float(c.physics[1] * keep),
                                    float(c.d[0]), float(c.d[1])};
        EXPECT_PIXEL_NEAR(spring, expectedSpring, 1e-5f);
        EXPECT_PIXEL_NEAR(physics, expectedPhysics, 1e-5f);
    }
}

TEST_F(PhysicsFieldTest, WarmingUpGivesZeroOutputsButStoresTheSignal) {
    const CpuImage now = discField(16.5, 16.0);
    const PhysicsState result =
        drawPhysics(now, movingAfter(discField(16.0, 16.0)), {1.0 / 60.0, 0.0, 1.0});
    for (int y = 0; y < kField; ++y) {
        for (int x = 0; x < kField; ++x) {
            const Pixel f = now.texel(x, y);
            EXPECT_PIXEL_NEAR(result.spring.texel(x, y), (Pixel{0, 0, f[1], f[3]}), 1e-6f);
            EXPECT_PIXEL_NEAR(result.physics.texel(x, y), (Pixel{0, 0, 0, 0}), 1e-6f);
        }
    }
}

TEST_F(PhysicsFieldTest, DisplacementLagsTheMotionAndOvershootsWhenTheBodyStops) {
    // The disc moves right by half a texel per frame for 8 frames and then stands still; the
    // displacement where its right edge stops is followed frame by frame. A quarter of the full
    // inertia keeps the swing inside the 0.08 limit.
    // Beside the drawn chain, the reference runs a chain of its own: the GPU's rounding, fed back
    // frame after frame, must stay within a thousandth of each channel's range of it.
    const PhysicsUniforms uniforms{1.0 / 60.0, 1.0, 0.25};
    double centre = 12.0;
    PhysicsState state = restingAfter(discField(centre, 16.0));
    PhysicsState reference = state;
    double lag = 0.0, overshoot = 0.0;
    for (int frame = 0; frame < 40; ++frame) {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        if (frame < 8) centre += 0.5;
        state = stepAndCompare(discField(centre, 16.0), state, uniforms);
        reference = physicsReference(discField(centre, 16.0), reference, uniforms);
        const double d = state.physics.texel(23, 16)[2];
        EXPECT_LE(std::abs(d), 0.08);
        if (frame < 8)
            lag = std::min(lag, d);
        else
            overshoot = std::max(overshoot, d);
    }
    EXPECT_LT(lag, -0.002);
    EXPECT_GT(overshoot, 0.25 * -lag);
    expectWithinThousandthOfRange(state.spring, reference.spring);
    expectWithinThousandthOfRange(state.physics, reference.physics);
}

}  // namespace
}  // namespace gltest
