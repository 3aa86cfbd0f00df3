// Debris as a host sees it: a keyed figure walking through the demo scene for a few dozen frames,
// with every material against "None", with debris gated off, across a GL release, and with a
// driver that refuses the debris programs.
#include <cctype>
#include <string>
#include <vector>

#include "PluginHost.h"
#include "RefusedShaderCompiles.h"
#include "debris/DebrisPrograms.h"
#include "runner/host/DemoScene.h"
#include "tests/ParameterTable.h"

namespace hosttest {
namespace {

constexpr std::uint32_t kWidth = 64;
constexpr std::uint32_t kHeight = 40;
constexpr int kFrames = 30;

struct DebrisValues {
    std::string material;  // option label
    float amount;          // Debris
};

void PrintTo(const DebrisValues& values, std::ostream* out) {
    *out << values.material << " at " << values.amount;
}

std::string testName(const ::testing::TestParamInfo<DebrisValues>& param) {
    std::string name;
    for (char c : param.param.material)
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
    return name + "At" + std::to_string(static_cast<int>(param.param.amount * 1000.0f));
}

// Every pixel premultiplied: no colour channel above the alpha.
::testing::AssertionResult premultiplied(const Picture& picture) {
    for (std::size_t i = 0; i < picture.size(); i += 4) {
        for (std::size_t c = 0; c < 3; ++c) {
            if (picture[i + c] > picture[i + 3])
                return ::testing::AssertionFailure()
                       << "pixel " << i / 4 << " channel " << c << " is " << int{picture[i + c]}
                       << " over alpha " << int{picture[i + 3]};
        }
    }
    return ::testing::AssertionSuccess();
}

class DebrisFramesTest : public PluginTest {
protected:
    void TearDown() override {
        refuseShadersContaining("");
        PluginTest::TearDown();
    }
    runner::EffectSession* startWith(const DebrisValues& values) {
        runner::EffectSession* session = startSession({0, 0, kWidth, kHeight});
        if (session == nullptr) return nullptr;
        setParameter(session->instance(), "Material",
                     testparams::optionValue("Material", values.material));
        setParameter(session->instance(), "Debris", values.amount);
        return session;
    }
    // Frames [first, first + count) of the demo scene.
    std::vector<Picture> walk(runner::EffectSession& session, int first, int count) const {
        std::vector<Picture> frames;
        for (int frame = first; frame < first + count; ++frame)
            frames.push_back(
                render(session, runner::DemoScene::render(frame, kWidth, kHeight), frame));
        return frames;
    }
    std::vector<Picture> walkWithout() {
        runner::EffectSession* plain = startWith({"None", 1.0f});
        return plain == nullptr ? std::vector<Picture>{} : walk(*plain, 0, kFrames);
    }
};

class DebrisFramesEveryMaterialTest : public DebrisFramesTest,
                                      public ::testing::WithParamInterface<DebrisValues> {};

std::vector<DebrisValues> everyMaterial() {
    std::vector<DebrisValues> cases;
    for (const std::string& label :
         testparams::pulsetrailParameters()[testparams::parameterIndex("Material")].options)
        if (label != "None") cases.push_back({label, 1.0f});
    return cases;
}

TEST_P(DebrisFramesEveryMaterialTest, ChangesThePictureAndKeepsItPremultiplied) {
    const std::vector<Picture> without = walkWithout();
    runner::EffectSession* session = startWith(GetParam());
    ASSERT_NE(session, nullptr);
    const std::vector<Picture> with = walk(*session, 0, kFrames);
    ASSERT_EQ(with.size(), without.size());
    int changed = 0;
    for (std::size_t frame = 0; frame < with.size(); ++frame) {
        EXPECT_TRUE(premultiplied(with[frame])) << "frame " << frame;
        if (with[frame] != without[frame]) ++changed;
    }
    EXPECT_GT(changed, 0) << "no frame shows debris";
}

INSTANTIATE_TEST_SUITE_P(Materials, DebrisFramesEveryMaterialTest,
                         ::testing::ValuesIn(everyMaterial()), testName);

class DebrisFramesGatedOffTest : public DebrisFramesTest,
                                 public ::testing::WithParamInterface<DebrisValues> {};

TEST_P(DebrisFramesGatedOffTest, GivesThePipelinesPictureBitForBit) {
    const std::vector<Picture> without = walkWithout();
    runner::EffectSession* session = startWith(GetParam());
    ASSERT_NE(session, nullptr);
    const std::vector<Picture> with = walk(*session, 0, kFrames);
    ASSERT_EQ(with.size(), without.size());
    for (std::size_t frame = 0; frame < with.size(); ++frame)
        EXPECT_TRUE(picturesNear(without[frame], with[frame], kWidth, 0)) << "frame " << frame;
}

INSTANTIATE_TEST_SUITE_P(AtOrBelowTheThreshold, DebrisFramesGatedOffTest,
                         ::testing::Values(DebrisValues{"Sparks", 0.001f},
                                           DebrisValues{"Auto", 0.0f},
                                           DebrisValues{"Gas Fire", 0.001f}),
                         testName);

TEST_F(DebrisFramesTest, ANewInstanceAfterAReleaseStartsWithEveryPieceDead) {
    const DebrisValues sparks{"Sparks", 1.0f};
    runner::EffectSession* fresh = startWith(sparks);
    ASSERT_NE(fresh, nullptr);
    const std::vector<Picture> firstFrames = walk(*fresh, 0, 3);
    EXPECT_EQ(fresh->stop(), ffgl::kSuccess);

    // Pieces in flight when the instance's GL objects are released.
    runner::EffectSession* busy = startWith(sparks);
    ASSERT_NE(busy, nullptr);
    walk(*busy, 0, kFrames);
    EXPECT_EQ(busy->stop(), ffgl::kSuccess);

    runner::EffectSession* again = startWith(sparks);
    ASSERT_NE(again, nullptr);
    const std::vector<Picture> againFrames = walk(*again, 0, 3);
    for (std::size_t frame = 0; frame < firstFrames.size(); ++frame)
        EXPECT_TRUE(picturesNear(firstFrames[frame], againFrames[frame], kWidth, 0))
            << "frame " << frame;
}

TEST_F(DebrisFramesTest, ARefusedProgramGivesThePictureWithoutDebrisAndIsTriedOncePerInstance) {
    const std::vector<Picture> without = walkWithout();
    const DebrisValues sparks{"Sparks", 1.0f};
    refuseShadersContaining(std::string(debris::DebrisPrograms::FixedTexts().simulation));
    const int refusedBefore = refusedCompiles();
    runner::EffectSession* refused = startWith(sparks);
    ASSERT_NE(refused, nullptr);
    const std::vector<Picture> with = walk(*refused, 0, kFrames);
    ASSERT_EQ(with.size(), without.size());
    for (std::size_t frame = 0; frame < with.size(); ++frame)
        EXPECT_TRUE(picturesNear(without[frame], with[frame], kWidth, 0)) << "frame " << frame;
    EXPECT_EQ(refusedCompiles() - refusedBefore, 1) << "the failed compile was not latched";

    // A new instance tries again; once the driver accepts the programs, debris is drawn.
    EXPECT_EQ(refused->stop(), ffgl::kSuccess);
    runner::EffectSession* again = startWith(sparks);
    ASSERT_NE(again, nullptr);
    walk(*again, 0, 2);
    EXPECT_EQ(refusedCompiles() - refusedBefore, 2);
    EXPECT_EQ(again->stop(), ffgl::kSuccess);

    refuseShadersContaining("");
    runner::EffectSession* accepted = startWith(sparks);
    ASSERT_NE(accepted, nullptr);
    EXPECT_NE(walk(*accepted, 0, kFrames), without) << "no frame shows debris";
}

}  // namespace
}  // namespace hosttest
