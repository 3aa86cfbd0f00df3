// The renderer program end to end: clips made here with the renderer's own writer go through
// pulsetrail_render and are read back with its reader.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "../TempFolder.h"
#include "RenderRun.h"
#include "runner/host/PictureRows.h"
#include "runner/render/PngWriter.h"
#include "runner/render/VideoReader.h"
#include "runner/render/VideoWriter.h"

namespace hosttest {
namespace {

constexpr std::uint32_t kWidth = 64;
constexpr std::uint32_t kHeight = 48;
constexpr int kFrames = 10;
constexpr double kRate = 24.0;

// Frame `index` of the test clip, premultiplied, rows from the bottom: a bar moving across an
// opaque left half, a half-covered band and a clear right part.
std::vector<std::uint8_t> clipPicture(int index) {
    std::vector<std::uint8_t> straight(std::size_t{kWidth} * kHeight * 4);
    for (std::uint32_t y = 0; y < kHeight; ++y) {
        for (std::uint32_t x = 0; x < kWidth; ++x) {
            std::uint8_t* texel = &straight[(std::size_t{y} * kWidth + x) * 4];
            const bool bar = (x + static_cast<std::uint32_t>(index) * 3) % 16 < 4;
            texel[0] = bar ? 240 : static_cast<std::uint8_t>(x * 3);
            texel[1] = static_cast<std::uint8_t>(y * 5);
            texel[2] = static_cast<std::uint8_t>(index * 20);
            texel[3] = x < 32 ? 255 : x < 48 ? 128 : 0;
        }
    }
    runner::premultiplyAlpha(straight);
    return straight;
}

std::string makeClip(const std::string& path) {
    runner::VideoSettings settings;
    settings.width = kWidth;
    settings.height = kHeight;
    settings.framesPerSecond = kRate;
    runner::VideoWriter writer(path, settings);
    if (!writer.open()) return writer.error();
    for (int i = 0; i < kFrames; ++i)
        if (!writer.write(clipPicture(i), i + 1, i / kRate)) return writer.error();
    return writer.finish() ? std::string() : writer.error();
}

std::string contents(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// The names in `folder`, sorted.
std::vector<std::string> listing(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class RenderProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.ready());
        ASSERT_EQ(makeClip(input()), "");
    }
    std::string input() const { return folder_ / "input.mov"; }

    testfiles::TempFolder folder_;
};

// Mix 0 turns the effect body into the input, but the framework's generic inertia still
// displaces the picture where it moves (it shifts the coordinate the body reads the input at),
// so it is switched off here. The input is premultiplied on reading; the plugin hands back the
// same premultiplied values, and straight colour written for them premultiplies back to exactly
// those values, so the comparison is exact.
TEST_F(RenderProgramTest, MixZeroThroughLosslessFormatsGivesBackTheClip) {
    struct Case {
        std::string output;
        std::string arguments;
        // PNG sequences carry no frame rate.
        bool keepsRate;
    };
    const std::string preset = folder_ / "mix0.json";
    std::ofstream(preset) << R"({"Mix": 0, "Inertia": 0})";
    const std::vector<Case> cases = {
        {folder_ / "same.mov", "--param Mix=0 --param Inertia=0", true},
        {folder_ / "frames/%04d.png", "--param Mix=0 --param Inertia=0", false},
        {folder_ / "preset.mov", "--preset " + preset, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output + " " + c.arguments);
        const ProgramRun run =
            render("--input " + input() + " --out " + c.output + " " + c.arguments, folder_);
        ASSERT_EQ(run.status, 0) << run.errors;
        runner::VideoReader reader;
        ASSERT_TRUE(reader.open(c.output)) << reader.error();
        EXPECT_EQ(reader.width(), kWidth);
        EXPECT_EQ(reader.height(), kHeight);
        if (c.keepsRate) {
            EXPECT_DOUBLE_EQ(reader.framesPerSecond(), kRate);
        }
        const auto frames = readAll(reader);
        ASSERT_EQ(frames.size(), std::size_t{kFrames});
        for (int i = 0; i < kFrames; ++i) {
            const auto expected = clipPicture(i);
            const auto differs = std::mismatch(expected.begin(), expected.end(), frames[i].begin());
            ASSERT_EQ(differs.first, expected.end())
                << "frame " << i << " texel " << (differs.first - expected.begin()) / 4
                << " channel " << (differs.first - expected.begin()) % 4 << ": "
                << int{*differs.second} << " for " << int{*differs.first};
        }
    }
    EXPECT_EQ(listing(folder_ / ""),
              (std::vector<std::string>{"frames", "input.mov", "mix0.json", "preset.mov",
                                        "same.mov", "stderr.txt"}));
}

TEST_F(RenderProgramTest, AnOptionTakesItsLabelOrItsIndex) {
    const std::string common =
        "--input " + input() + " --frames 2 --param Mix=0 --param Inertia=0 --out ";
    const std::vector<std::string> settings = {"Render_Scale=Full", "Render_Scale=50%",
                                               "Render_Scale=3"};
    std::vector<std::vector<std::vector<std::uint8_t>>> outputs;
    for (std::size_t i = 0; i < settings.size(); ++i) {
        const std::string output = folder_ / ("scale" + std::to_string(i) + ".mov");
        const ProgramRun run = render(common + output + " --param " + settings[i], folder_);
        ASSERT_EQ(run.status, 0) << run.errors;
        outputs.push_back(readAll(output));
    }
    // Half scale blurs the picture that full scale hands back; label and index are one option.
    EXPECT_NE(outputs[0], outputs[1]);
    EXPECT_EQ(outputs[1], outputs[2]);
}

// The effect's clock follows the frames' times without being told, so relief noise and spark
// flicker come out the same on every run, however fast the machine renders.
TEST_F(RenderProgramTest, TwoRunsGiveIdenticalFrames) {
    const std::string arguments =
        "--size 64x36 --frames 10 --param Material=Sparks --param Debris=1 --param Hits=1 "
        "--param Studio_3D=1 --out ";
    for (const std::string run : {"first", "second"})
        ASSERT_EQ(render(arguments + (folder_ / run), folder_).status, 0);
    const auto names = listing(folder_ / "first");
    ASSERT_EQ(names.size(), 10u);
    EXPECT_EQ(listing(folder_ / "second"), names);
    for (const std::string& name : names)
        EXPECT_EQ(contents(folder_ / ("first/" + name)), contents(folder_ / ("second/" + name)))
            << name;
}

TEST_F(RenderProgramTest, WebmKeepsAlphaAndMp4DecodesToEveryFrame) {
    const std::string webm = folder_ / "keyed.webm";
    const std::string mp4 = folder_ / "flat.mp4";
    ASSERT_EQ(render("--input " + input() + " --out " + webm + " --param Mix=0", folder_).status,
              0);
    ASSERT_EQ(render("--input " + input() + " --out " + mp4 +
                         " --param Mix=0 --frames 7 "
                         "--background '#ff0000'",
                     folder_)
                  .status,
              0);
    runner::VideoReader keyed;
    ASSERT_TRUE(keyed.open(webm)) << keyed.error();
    const auto keyedFrames = readAll(keyed);
    ASSERT_EQ(keyedFrames.size(), std::size_t{kFrames});
    // Alpha of the bottom row: opaque on the left, clear on the right.
    EXPECT_GT(keyedFrames[0][3], 240);
    EXPECT_LT(keyedFrames[0][(kWidth - 2) * 4 + 3], 16);

    runner::VideoReader flat;
    ASSERT_TRUE(flat.open(mp4)) << flat.error();
    EXPECT_DOUBLE_EQ(flat.framesPerSecond(), kRate);
    const auto flatFrames = readAll(flat);
    ASSERT_EQ(flatFrames.size(), 7u);
    // The clear right part shows the red background, opaque.
    const std::uint8_t* right = &flatFrames[0][(std::size_t{kHeight / 2} * kWidth + 60) * 4];
    EXPECT_GT(right[0], 200);
    EXPECT_LT(right[1], 60);
    EXPECT_EQ(right[3], 255);

    // Every second frame keeps the clip's pace: half the frames at half the rate.
    const std::string halved = folder_ / "halved.mp4";
    ASSERT_EQ(render("--input " + input() + " --out " + halved + " --every 2", folder_).status, 0);
    runner::VideoReader everySecond;
    ASSERT_TRUE(everySecond.open(halved)) << everySecond.error();
    EXPECT_DOUBLE_EQ(everySecond.framesPerSecond(), kRate / 2);
    EXPECT_EQ(readAll(everySecond).size(), std::size_t{(kFrames + 1) / 2});
}

TEST_F(RenderProgramTest, PresetsCarryNamesAndLabels) {
    const std::string first = folder_ / "first.json";
    const std::string second = folder_ / "second.json";
    ASSERT_EQ(render("--list-params", folder_).status, 0);
    const ProgramRun saved =
        render("--input " + input() + " --frames 1 --out " + (folder_ / "a.mov") +
                   " --param Material=Sparks --param Mix=0.25 --param Scope=0 "
                   "--save-preset " +
                   first,
               folder_);
    ASSERT_EQ(saved.status, 0) << saved.errors;
    std::ifstream file(first);
    const auto preset = nlohmann::json::parse(file);
    EXPECT_EQ(preset.at("Material"), "Sparks");
    EXPECT_EQ(preset.at("Scope"), "Full Frame");
    EXPECT_DOUBLE_EQ(preset.at("Mix").get<double>(), 0.25);
    const ProgramRun reloaded =
        render("--input " + input() + " --frames 1 --out " + (folder_ / "b.mov") + " --preset " +
                   first + " --save-preset " + second,
               folder_);
    ASSERT_EQ(reloaded.status, 0) << reloaded.errors;
    std::ifstream again(second);
    EXPECT_EQ(nlohmann::json::parse(again), preset);
}

TEST_F(RenderProgramTest, ErrorsSayWhatToDoAndLeaveNoOutput) {
    struct Case {
        std::string arguments;
        std::string message;
        std::string environment;
    };
    // Inputs that fail: a file that is no video, and a folder whose second picture is broken,
    // so that reading fails on the reader's thread while the render is under way.
    const std::string garbage = folder_ / "garbage.mov";
    std::ofstream(garbage) << "not a video";
    std::filesystem::create_directory(folder_ / "broken");
    runner::PngWriter png;
    ASSERT_TRUE(png.write(folder_ / "broken/0001.png", clipPicture(0), kWidth, kHeight));
    std::ofstream(folder_ / "broken/0002.png") << "not a picture";
    const std::string out = folder_ / "out.mp4";
    const std::vector<Case> cases = {
        {"--input " + (folder_ / "missing.mov") + " --out " + out, "cannot read", ""},
        {"--input " + garbage + " --out " + out, "cannot read", ""},
        {"--input " + (folder_ / "broken") + " --out " + out, "0002.png", ""},
        {"--input " + (folder_ / "broken") + " --out " + (folder_ / "frames"), "0002.png", ""},
        {"--input " + input() + " --out " + out + " --param Mixx=1", "closest: Mix", ""},
        {"--input " + input() + " --out " + out + " --param Mix=3", "from 0", ""},
        {"--input " + input() + " --out " + out + " --param Material=Rock", "\"Sparks\"", ""},
        {"--input " + input() + " --out " + (folder_ / "none/out.mp4"), "cannot write", ""},
        {"--input " + input() + " --out " + (folder_ / "out.avi"), "name it .mp4", ""},
        {"--input " + input() + " --out " + out + " --size 63x47", "even width", ""},
        {"--input " + input() + " --out " + out + " --start 10", "no frames", ""},
        {"--input " + input() + " --out " + out + " --preset " + (folder_ / "none.json"),
         "cannot read the preset", ""},
        // With no EGL driver to be found there is no GL context.
        {"--input " + input() + " --out " + out, "libegl-mesa0",
         "__EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent.json"},
    };
    const std::vector<std::string> fixture = {"broken", "garbage.mov", "input.mov", "stderr.txt"};
    for (const Case& c : cases) {
        const ProgramRun run = render(c.arguments, folder_, c.environment);
        EXPECT_NE(run.status, 0) << c.arguments;
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
        EXPECT_EQ(listing(folder_ / ""), fixture) << c.arguments;
    }
}

}  // namespace
}  // namespace hosttest
