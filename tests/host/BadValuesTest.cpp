// Whatever a controller or a broken composition sends as a parameter value, the plugin keeps a
// usable value, draws a valid picture and, once sane values return, the picture recovers: no bad
// value outlives its cause in a feedback or state target.
#include <cmath>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "PluginHost.h"
#include "tests/ParameterTable.h"

namespace hosttest {
namespace {

using BadValuesTest = PluginTest;
using testparams::ExpectedParameter;
using testparams::Kind;

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kBadValues[] = {kNaN,  -kNaN, kInfinity, -kInfinity, 1e30f, -1e30f,
                            -0.5f, 1.5f,  4.0e9f,    1.0e20f,    31.0f, 12.4f};

// What the value reads back as once it is set: NaN is the default, anything else is clamped to
// the range, an option's value rounded to an index.
float expectedStored(const ExpectedParameter& p, float sent) {
    if (std::isnan(sent)) return p.defaultValue;
    const float clamped = std::fmin(std::fmax(sent, p.minimum), p.maximum);
    return p.kind == Kind::Option ? std::round(clamped) : clamped;
}

TEST_F(BadValuesTest, ValuesAreMadeFiniteAndKeptInRangeWhenSet) {
    runner::EffectSession* session = startSession({0, 0, 16, 16});
    ASSERT_NE(session, nullptr);
    const auto& table = testparams::pulsetrailParameters();
    for (std::uint32_t i = 0; i < table.size(); ++i) {
        for (float sent : kBadValues) {
            EXPECT_EQ(driver().setParameter(session->instance(), i, sent), ffgl::kSuccess);
            const float stored = driver().parameter(session->instance(), i);
            EXPECT_EQ(stored, expectedStored(table[i], sent)) << table[i].name << " = " << sent;
            const char* display = driver().parameterDisplayText(session->instance(), i);
            ASSERT_NE(display, nullptr) << table[i].name;
            EXPECT_FLOAT_EQ(std::stof(display), stored) << table[i].name << " = " << sent;
        }
        EXPECT_EQ(driver().setParameter(session->instance(), i, table[i].defaultValue),
                  ffgl::kSuccess);
    }
}

// Sessions at a small output with motion reveal on and debris off (the debris state has its own
// guard), all from the same frames.
class BadValuesRecoveryTest : public PluginTest {
protected:
    static constexpr FFGLViewportStruct kViewport{0, 0, 32, 18};
    static constexpr int kRecoveryFrames = 20;
    static constexpr int kTolerance = 3;

    void SetUp() override {
        PluginTest::SetUp();
        for (const ExpectedParameter& p : testparams::pulsetrailParameters())
            sane_.push_back(p.name == "Motion_Mode" ? 1.0f
                            : p.name == "Debris"    ? 0.0f
                                                    : p.defaultValue);
        runner::EffectSession* reference = start();
        ASSERT_NE(reference, nullptr);
        for (int frame = 0; frame < kFrames; ++frame)
            expected_.push_back(render(*reference, input_, frame));
        reference->stop();
    }

    runner::EffectSession* start() {
        runner::EffectSession* session = startSession(kViewport);
        if (session != nullptr)
            for (std::uint32_t i = 0; i < sane_.size(); ++i)
                driver().setParameter(session->instance(), i, sane_[i]);
        return session;
    }

    // One frame for each bad value given to every parameter in `indices`, then the sane values
    // again: every frame valid, the last one like the reference's.
    void expectRecovery(const std::vector<std::uint32_t>& indices, std::span<const float> bad) {
        runner::EffectSession* session = start();
        ASSERT_NE(session, nullptr);
        int frame = 0;
        for (float value : bad) {
            for (std::uint32_t i : indices) driver().setParameter(session->instance(), i, value);
            EXPECT_TRUE(premultiplied(render(*session, input_, frame++))) << "value " << value;
        }
        for (std::uint32_t i : indices) driver().setParameter(session->instance(), i, sane_[i]);
        Picture recovered;
        for (int k = 0; k < kRecoveryFrames; ++k) recovered = render(*session, input_, frame++);
        EXPECT_TRUE(picturesNear(expected_[static_cast<std::size_t>(frame - 1)], recovered,
                                 kViewport.width, kTolerance))
            << "not recovered " << kRecoveryFrames << " frames after the sane values returned";
        session->stop();
    }

    static constexpr int kFrames = static_cast<int>(std::size(kBadValues)) + kRecoveryFrames;
    std::vector<float> sane_;
    std::vector<Picture> expected_;
    const Picture input_ = opaqueGradient(kViewport.width, kViewport.height);
};

// Every parameter receives every bad value at once.
TEST_F(BadValuesRecoveryTest, EveryParameterAtOnce) {
    std::vector<std::uint32_t> all(sane_.size());
    for (std::uint32_t i = 0; i < all.size(); ++i) all[i] = i;
    expectRecovery(all, kBadValues);
}

// The parameters that feed the echo, physics and motion state, alone.
TEST_F(BadValuesRecoveryTest, FeedbackParametersAlone) {
    const float poison[] = {kNaN, kInfinity, -kInfinity, 1e30f};
    for (const char* name : {"Decay", "Inertia", "Motion"}) {
        SCOPED_TRACE(name);
        expectRecovery({testparams::parameterIndex(name)}, poison);
    }
}

}  // namespace
}  // namespace hosttest
