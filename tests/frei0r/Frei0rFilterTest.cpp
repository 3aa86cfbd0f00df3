// pulsetrail.so driven as a frei0r host drives it: what it tells the host, bad calls, pictures in
// the host's form (straight alpha, top row first) and instances on several threads. That the
// frames equal the renderer's is checked in the video tools themselves (frei0r-in-tool.sh).
#include <EGL/egl.h>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <fstream>
#include <thread>
#include <vector>

#include "Frei0rModule.h"
#include "runner/host/DemoScene.h"
#include "runner/host/EglContext.h"
#include "runner/host/PictureRows.h"
#include "tests/ParameterTable.h"

namespace frei0rtest {
namespace {

using Frame = std::vector<std::uint32_t>;

constexpr int kFrames = 5;
constexpr double kFramesPerSecond = 30.0;

// The demo scene's frame as a frei0r host holds it.
Frame hostFrame(int index, unsigned width, unsigned height) {
    std::vector<std::uint8_t> picture =
        runner::straightAlpha(runner::DemoScene::render(index, width, height));
    runner::flipRows(picture, width, height);
    Frame frame(std::size_t{width} * height);
    std::memcpy(frame.data(), picture.data(), picture.size());
    return frame;
}

int largestDifference(const Frame& a, const Frame& b) {
    int largest = a.size() == b.size() ? 0 : 256;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        for (int shift = 0; shift < 32; shift += 8)
            largest = std::max(largest, std::abs(static_cast<int>((a[i] >> shift) & 255u) -
                                                 static_cast<int>((b[i] >> shift) & 255u)));
    return largest;
}

class Frei0rFilterTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        module_ = Frei0rModule::get(error);
        ASSERT_NE(module_, nullptr) << error;
    }
    void setValue(f0r_instance_t instance, const char* name, double value) const {
        module_->setParam(instance, &value, static_cast<int>(testparams::parameterIndex(name)));
    }
    // An instance with debris on, so that every pass and the particle state take part.
    f0r_instance_t debrisInstance(unsigned width, unsigned height) const {
        f0r_instance_t instance = module_->construct(width, height);
        EXPECT_NE(instance, nullptr);
        if (instance == nullptr) return nullptr;
        setValue(instance, "Debris", 1.0);
        setValue(instance, "Material", 9.0 / 11.0);
        setValue(instance, "Studio_3D", 0.5);
        return instance;
    }
    Frame frame(f0r_instance_t instance, int index, unsigned width, unsigned height) const {
        const Frame input = hostFrame(index, width, height);
        Frame output(input.size(), 0xdeadbeefu);
        module_->update(instance, index / kFramesPerSecond, input.data(), output.data());
        return output;
    }
    std::vector<Frame> runAlone(unsigned width, unsigned height) const {
        f0r_instance_t instance = debrisInstance(width, height);
        std::vector<Frame> frames;
        for (int index = 0; index < kFrames && instance; ++index)
            frames.push_back(frame(instance, index, width, height));
        module_->destruct(instance);
        return frames;
    }

    const Frei0rModule* module_ = nullptr;
};

TEST_F(Frei0rFilterTest, TellsTheHostItsParametersByDisplayName) {
    f0r_plugin_info_t info{};
    module_->pluginInfo(&info);
    EXPECT_STREQ(info.name, "Pulsetrail");
    EXPECT_EQ(info.plugin_type, F0R_PLUGIN_TYPE_FILTER);
    EXPECT_EQ(info.color_model, F0R_COLOR_MODEL_RGBA8888);
    const auto& expected = testparams::pulsetrailParameters();
    // The effect's parameters, then the filter's own person matte.
    ASSERT_EQ(info.num_params, static_cast<int>(expected.size()) + 1);
    for (int index = 0; index + 1 < info.num_params; ++index) {
        f0r_param_info_t parameter{};
        module_->paramInfo(&parameter, index);
        const auto& wanted = expected[static_cast<std::size_t>(index)];
        ASSERT_NE(parameter.name, nullptr) << wanted.name;
        EXPECT_EQ(parameter.name, wanted.displayName);
        EXPECT_EQ(parameter.type, F0R_PARAM_DOUBLE) << wanted.name;
        ASSERT_NE(parameter.explanation, nullptr) << wanted.name;
        EXPECT_GT(std::strlen(parameter.explanation), 10u) << wanted.name;
    }
    f0r_param_info_t person{};
    module_->paramInfo(&person, info.num_params - 1);
    ASSERT_NE(person.name, nullptr);
    EXPECT_STREQ(person.name, "Person matte");
    EXPECT_EQ(person.type, F0R_PARAM_BOOL);
}

// A fresh instance reports each parameter's default where the mapping puts it, and a value set is
// the value read back.
TEST_F(Frei0rFilterTest, ReportsDefaultsOnTheZeroToOneScale) {
    f0r_instance_t instance = module_->construct(16, 16);
    ASSERT_NE(instance, nullptr);
    const auto& parameters = testparams::pulsetrailParameters();
    for (std::size_t index = 0; index < parameters.size(); ++index) {
        const auto& parameter = parameters[index];
        const double expected =
            parameter.kind == testparams::Kind::Option
                ? parameter.defaultValue / (parameter.maximum - parameter.minimum)
                : (parameter.defaultValue - parameter.minimum) /
                      (parameter.maximum - parameter.minimum);
        double value = -1.0;
        module_->getParam(instance, &value, static_cast<int>(index));
        EXPECT_NEAR(value, expected, 1e-6) << parameter.name;
    }
    setValue(instance, "Hue", 0.25);
    double hue = 0.0;
    module_->getParam(instance, &hue, static_cast<int>(testparams::parameterIndex("Hue")));
    EXPECT_EQ(hue, 0.25);
    module_->destruct(instance);
}

TEST_F(Frei0rFilterTest, BadCallsChangeNothing) {
    double value = 0.5;
    Frame frame(16 * 16, 0x80402010u);
    const Frame untouched = frame;
    // No instance.
    module_->setParam(nullptr, &value, 0);
    module_->getParam(nullptr, &value, 0);
    module_->update(nullptr, 0.0, frame.data(), frame.data());
    module_->destruct(nullptr);
    EXPECT_EQ(value, 0.5);
    EXPECT_EQ(frame, untouched);
    // No size.
    EXPECT_EQ(module_->construct(0, 16), nullptr);
    EXPECT_EQ(module_->construct(16, 0), nullptr);
    // Indices that name no parameter, and no value to read or write.
    f0r_instance_t instance = module_->construct(16, 16);
    ASSERT_NE(instance, nullptr);
    const int pastTheLast = static_cast<int>(testparams::pulsetrailParameters().size()) + 1;
    for (const int index : {-1, pastTheLast, INT_MAX, INT_MIN}) {
        f0r_param_info_t info{};
        module_->paramInfo(&info, index);
        EXPECT_EQ(info.name, nullptr) << index;
        module_->setParam(instance, &value, index);
        double read = -7.0;
        module_->getParam(instance, &read, index);
        EXPECT_EQ(read, -7.0) << index;
    }
    module_->setParam(instance, nullptr, 0);
    module_->getParam(instance, nullptr, 0);
    // No frames, then a time that is no number: the instance still draws afterwards.
    module_->update(instance, 0.0, nullptr, frame.data());
    module_->update(instance, 0.0, frame.data(), nullptr);
    EXPECT_EQ(frame, untouched);
    Frame output(frame.size());
    module_->update(instance, std::nan(""), frame.data(), output.data());
    module_->update(instance, 1.0, frame.data(), output.data());
    module_->destruct(instance);
}

// "Person matte" gives an opaque picture of a person the alpha of the person: with the effect
// mixed out, the output is the input with the footballer kept and the grass cleared; off, the
// output stays opaque.
TEST_F(Frei0rFilterTest, PersonMatteKeysTheInput) {
    // The photograph as RGBA, top row first, decoded by FFmpeg before the test.
    constexpr unsigned width = 548, height = 342;
    Frame input(std::size_t{width} * height);
    std::ifstream file(PULSETRAIL_PERSON_PICTURE, std::ios::binary);
    file.read(reinterpret_cast<char*>(input.data()),
              static_cast<std::streamsize>(input.size() * sizeof(std::uint32_t)));
    ASSERT_TRUE(file) << PULSETRAIL_PERSON_PICTURE;
    const auto alpha = [&](const Frame& frame, double x, double y) {
        return frame[static_cast<std::size_t>(y * height) * width +
                     static_cast<std::size_t>(x * width)] >>
               24;
    };
    const int personMatte = static_cast<int>(testparams::pulsetrailParameters().size());
    for (const double on : {1.0, 0.0}) {
        SCOPED_TRACE(on);
        f0r_instance_t instance = module_->construct(width, height);
        ASSERT_NE(instance, nullptr);
        setValue(instance, "Mix", 0.0);
        setValue(instance, "Inertia", 0.0);
        module_->setParam(instance, const_cast<double*>(&on), personMatte);
        double read = -1.0;
        module_->getParam(instance, &read, personMatte);
        EXPECT_EQ(read, on);
        Frame output(input.size());
        module_->update(instance, 0.0, input.data(), output.data());
        module_->destruct(instance);
        EXPECT_GT(alpha(output, 0.44, 0.5), 230u);  // the shirt
        if (on)
            EXPECT_LT(alpha(output, 0.1, 0.9), 10u);  // the grass
        else
            EXPECT_EQ(alpha(output, 0.1, 0.9), 255u);
    }
}

// With the effect mixed out and no inertia the input comes back: rows, channel order and straight
// alpha (opaque and half-transparent parts) survive the trip through the effect.
TEST_F(Frei0rFilterTest, MixedOutGivesTheInputBack) {
    constexpr unsigned kWidth = 24, kHeight = 16;
    f0r_instance_t instance = module_->construct(kWidth, kHeight);
    ASSERT_NE(instance, nullptr);
    setValue(instance, "Mix", 0.0);
    setValue(instance, "Inertia", 0.0);
    Frame input(std::size_t{kWidth} * kHeight);
    for (unsigned y = 0; y < kHeight; ++y)
        for (unsigned x = 0; x < kWidth; ++x) {
            const std::uint32_t alpha = y < 4 ? 0 : x < 12 ? 255 : 128;
            const std::uint32_t red = 40 + 8 * x, green = 30 + 12 * y, blue = y < 8 ? 220 : 60;
            input[y * kWidth + x] = alpha == 0 ? 0 : red | green << 8 | blue << 16 | alpha << 24;
        }
    Frame output(input.size());
    for (int index = 0; index < 3; ++index)
        module_->update(instance, index / kFramesPerSecond, input.data(), output.data());
    EXPECT_LE(largestDifference(input, output), 2);
    module_->destruct(instance);
}

// Two instances of different sizes run at once on two worker threads: one made on the host's
// thread while the host's own context is current, the other made on its worker while the first
// draws. Each gives the frames it gives alone, the workers are left with no context current and
// the host's context stays current on its thread, and usable once the instances are gone (they
// share its display).
TEST_F(Frei0rFilterTest, TwoInstancesOnTwoThreadsAtOnce) {
    constexpr unsigned kSizes[2][2] = {{32, 18}, {20, 36}};
    const std::vector<Frame> alone[2] = {runAlone(kSizes[0][0], kSizes[0][1]),
                                         runAlone(kSizes[1][0], kSizes[1][1])};
    // Kept until the process ends, as a host keeps its display.
    static auto* hostContextKept = new runner::EglContext;
    runner::EglContext& hostContext = *hostContextKept;
    ASSERT_TRUE(hostContext.handle() != EGL_NO_CONTEXT || hostContext.create())
        << hostContext.error();
    ASSERT_TRUE(hostContext.makeCurrent());
    f0r_instance_t instances[2] = {debrisInstance(kSizes[0][0], kSizes[0][1]), nullptr};
    ASSERT_NE(instances[0], nullptr);
    EXPECT_EQ(eglGetCurrentContext(), hostContext.handle());

    std::vector<Frame> together[2];
    bool leftCurrent[2] = {true, true};
    std::vector<std::thread> workers;
    for (int i = 0; i < 2; ++i)
        workers.emplace_back([&, i] {
            if (i == 1) instances[1] = debrisInstance(kSizes[1][0], kSizes[1][1]);
            for (int index = 0; index < kFrames && instances[i]; ++index)
                together[i].push_back(frame(instances[i], index, kSizes[i][0], kSizes[i][1]));
            leftCurrent[i] = eglGetCurrentContext() != EGL_NO_CONTEXT;
        });
    for (std::thread& worker : workers) worker.join();
    for (int i = 0; i < 2; ++i) {
        module_->destruct(instances[i]);
        EXPECT_FALSE(leftCurrent[i]) << "thread " << i;
        ASSERT_EQ(together[i].size(), alone[i].size());
        for (std::size_t index = 0; index < alone[i].size(); ++index)
            EXPECT_EQ(largestDifference(alone[i][index], together[i][index]), 0)
                << "instance " << i << ", frame " << index;
    }
    EXPECT_EQ(eglGetCurrentContext(), hostContext.handle());
    eglMakeCurrent(eglGetCurrentDisplay(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    EXPECT_TRUE(hostContext.makeCurrent());
}

}  // namespace
}  // namespace frei0rtest
