// A long show at a small output with every parameter changing every frame: every option value,
// random values in range from a fixed seed, debris on and off, every render scale, Studio 3D and
// motion reveal. No frame may fail or leave a GL error, sampled outputs must be valid
// premultiplied pictures, after the warm-up neither the live GL names nor the memory the process
// allocated itself (anonymous resident pages) may grow, and once the instance goes every GL name
// it made is gone. PULSETRAIL_SOAK_FRAMES sets the number of frames (1000 unless set; the full run
// uses 100000).
#include <GL/glew.h>

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <random>

#include "LiveGLNames.h"
#include "LongRunCount.h"
#include "PluginHost.h"
#include "ResidentMemory.h"
#include "runner/host/DemoScene.h"
#include "tests/ParameterTable.h"

namespace hosttest {
namespace {

using SoakTest = PluginTest;
using testparams::ExpectedParameter;
using testparams::Kind;

constexpr FFGLViewportStruct kViewport{0, 0, 128, 72};
// Frames between two checkpoints; the first checkpoint ends the warm-up.
constexpr int kCheckpointFrames = 250;
// Frames the checkpoint state is held before the names are counted.
constexpr int kSettleFrames = 4;
// Every this many frames the output is read back and checked.
constexpr int kSampledFrames = 8;

// A value drawn for one parameter: a random option index or a random value in range; Debris is
// off on half the frames.
float randomValue(const ExpectedParameter& parameter, std::mt19937& random) {
    const double unit = static_cast<double>(random()) / 4294967296.0;
    if (parameter.kind == Kind::Option)
        return static_cast<float>(static_cast<int>(unit * (parameter.maximum + 1.0f)));
    if (parameter.name == "Debris" && random() % 2 == 0) return 0.0f;
    return parameter.minimum + static_cast<float>(unit) * (parameter.maximum - parameter.minimum);
}

// The state every checkpoint is measured in: the defaults with motion reveal, full debris of one
// material, Studio 3D and full render scale. Targets some states need are made and released
// lazily, so a checkpoint may hold fewer names than the warm-up, never more.
void setCheckpointState(const runner::HostDriver& driver, FFInstanceID instance) {
    const auto& parameters = testparams::pulsetrailParameters();
    for (std::uint32_t i = 0; i < parameters.size(); ++i)
        EXPECT_EQ(driver.setParameter(instance, i, parameters[i].defaultValue), ffgl::kSuccess);
    const std::pair<const char*, float> state[] = {
        {"Motion_Mode", testparams::optionValue("Motion_Mode", "Motion")},
        {"Debris", 1.0f},
        {"Material", testparams::optionValue("Material", "Sparks")},
        {"Studio_3D", 1.0f},
        {"Render_Scale", testparams::optionValue("Render_Scale", "Full")}};
    for (const auto& [name, value] : state)
        EXPECT_EQ(driver.setParameter(instance, testparams::parameterIndex(name), value),
                  ffgl::kSuccess);
}

TEST_F(SoakTest, EveryFrameRendersAndNothingGrowsAfterTheWarmUp) {
    const int frames = longRunCount("PULSETRAIL_SOAK_FRAMES", 1000);
    const LiveGLNames namesBefore = LiveGLNames::count();
    runner::EffectSession* session = startSession(kViewport);
    ASSERT_NE(session, nullptr);
    while (glGetError() != GL_NO_ERROR) {
    }
    const auto& parameters = testparams::pulsetrailParameters();
    std::mt19937 random(20261213);
    LiveGLNames warmNames;
    long warmKilobytes = 0, highestKilobytes = 0;
    int checkpoints = 0;
    for (int frame = 1; frame <= frames; ++frame) {
        const int phase = frame % kCheckpointFrames;
        const bool checkpoint = phase == 0;
        if (checkpoint || phase > kCheckpointFrames - kSettleFrames) {
            setCheckpointState(driver(), session->instance());
        } else {
            for (std::uint32_t i = 0; i < parameters.size(); ++i)
                ASSERT_EQ(driver().setParameter(session->instance(), i,
                                                randomValue(parameters[i], random)),
                          ffgl::kSuccess);
        }
        const Picture input = runner::DemoScene::render(frame, kViewport.width, kViewport.height);
        ASSERT_EQ(session->renderFrame(input, kViewport.width, kViewport.height,
                                       runner::FrameTime::at(frame, 30.0, 120.0f)),
                  ffgl::kSuccess)
            << "frame " << frame;
        ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "frame " << frame;
        if (frame % kSampledFrames == 0 || checkpoint) {
            ASSERT_TRUE(premultiplied(session->readOutput())) << "frame " << frame;
        }
        if (!checkpoint) continue;
        const LiveGLNames names = LiveGLNames::count();
        const long kilobytes = anonymousResidentKilobytes();
        std::cout << "frame " << frame << ": anonymous resident " << kilobytes << " kB"
                  << std::endl;
        if (checkpoints++ == 0) {
            warmNames = names;
            warmKilobytes = kilobytes;
            continue;
        }
        ASSERT_TRUE(names.fitsWithin(warmNames))
            << "frame " << frame << "\nafter the warm-up: " << warmNames << "\nnow: " << names;
        highestKilobytes = std::max(highestKilobytes, kilobytes);
    }
    const long growth = anonymousResidentKilobytes() - warmKilobytes;
    ASSERT_EQ(session->stop(), ffgl::kSuccess);
    EXPECT_EQ(LiveGLNames::count(), namesBefore);
    const long peakGrowth = highestKilobytes - warmKilobytes;
    RecordProperty("frames", frames);
    RecordProperty("resident_growth_after_warm_up_kb", static_cast<int>(growth));
    std::cout << frames << " frames; live GL names after the warm-up: " << warmNames
              << "\nanonymous resident memory after the warm-up " << warmKilobytes
              << " kB, grew by " << growth << " kB by the end (" << peakGrowth << " kB at most)\n";
    if (kResidentMemoryShowsGrowth) {
        EXPECT_LE(peakGrowth, kResidentToleranceKilobytes);
    }
}

}  // namespace
}  // namespace hosttest
