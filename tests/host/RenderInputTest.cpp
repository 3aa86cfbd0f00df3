// What the renderer makes of real footage: any picture size, rotation metadata, a variable
// frame rate, a file cut short, pictures of another shape than the output, and the mattes and
// filter graphs that give an opaque clip the alpha its trails show in. Clips are made with
// FFmpeg's own test sources and kept tiny.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "../TempFolder.h"
#include "RenderRun.h"

namespace hosttest {
namespace {

// Keeps the effect out of the way: Mix 0 hands back the input, and without the generic inertia
// nothing is displaced.
const std::string kPassThrough = " --param Mix=0 --param Inertia=0";

class RenderInputTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder_.ready()); }
    std::string path(const std::string& name) const { return folder_ / name; }

    testfiles::TempFolder folder_;
};

// RGBA of texel (x, y) of a host picture, y counted from the bottom.
const std::uint8_t* texel(const std::vector<std::uint8_t>& picture, std::uint32_t width,
                          std::uint32_t x, std::uint32_t y) {
    return &picture[(std::size_t{y} * width + x) * 4];
}

bool isBlue(const std::uint8_t* rgba) {
    return rgba[2] > 180 && rgba[0] < 80 && rgba[3] == 255;
}

bool isRed(const std::uint8_t* rgba) {
    return rgba[0] > 180 && rgba[2] < 80 && rgba[3] == 255;
}

// FFmpeg's scaler writes whole vectors, up to 56 bytes past the end of a picture whose rows are
// no multiple of them. The address sanitiser cannot see writes from that uninstrumented library,
// so outside the sanitiser build the program runs on glibc's checking allocator, which stops it
// when anything past an allocation's end was touched.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PULSETRAIL_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(PULSETRAIL_ADDRESS_SANITIZER)
const std::string kCheckedAllocator;
#else
const std::string kCheckedAllocator = "LD_PRELOAD=libc_malloc_debug.so.0 MALLOC_CHECK_=3";
#endif

// Widths whose rows are no multiple of the scaler's vector size, extreme shapes and scaled
// outputs: each must convert without writing outside a buffer.
TEST_F(RenderInputTest, EveryPictureSizeRenders) {
    struct Case {
        std::uint32_t width;
        std::uint32_t height;
        std::string size;
    };
    const std::vector<Case> cases = {
        {1, 1, ""},         {7, 3, ""},      {200, 6, ""},       {1000, 30, ""},
        {1288, 6, ""},      {3000, 100, ""}, {2, 700, ""},       {1080, 12, ""},
        {64, 36, "1288x8"}, {64, 36, "1x1"}, {64, 36, "3000x2"},
    };
    for (const Case& c : cases) {
        const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height);
        SCOPED_TRACE(name + " " + c.size);
        const std::string clip = path(name + ".mkv");
        ASSERT_EQ(makeFfmpegClip("testsrc2=size=64x64:rate=10,scale=" + std::to_string(c.width) +
                                     ":" + std::to_string(c.height),
                                 "-frames:v 2 -pix_fmt yuv420p -c:v ffv1", clip),
                  "");
        const std::string out = path(name + ".mov");
        const ProgramRun run = render(
            "--input " + clip + " --out " + out + (c.size.empty() ? "" : " --size " + c.size),
            folder_, kCheckedAllocator);
        ASSERT_EQ(run.status, 0) << run.errors;
        runner::VideoReader reader;
        ASSERT_TRUE(reader.open(out)) << reader.error();
        EXPECT_EQ(std::to_string(reader.width()) + "x" + std::to_string(reader.height()),
                  c.size.empty() ? name : c.size);
        EXPECT_EQ(readAll(reader).size(), 2u);
    }
}

TEST_F(RenderInputTest, RotationMetadataTurnsThePictureAsPlayersDo) {
    // A red picture with a blue band on its left, stored with a quarter-turn display matrix.
    const std::string plain = path("plain.mp4");
    const std::string turned = path("turned.mp4");
    ASSERT_EQ(
        makeFfmpegClip("color=c=red:size=64x36:rate=10,drawbox=x=0:y=0:w=16:h=36:c=blue:t=fill",
                       "-frames:v 2 -pix_fmt yuv420p -c:v libx264", plain),
        "");
    ASSERT_EQ(std::system(("ffmpeg -nostdin -v error -y -i " + plain +
                           " -c copy -metadata:s:v:0 rotate=90 " + turned)
                              .c_str()),
              0);
    struct Case {
        std::string arguments;
        std::uint32_t width;
        std::uint32_t height;
        // Texels, counted from the bottom left, that are blue and red.
        std::array<std::uint32_t, 2> blue;
        std::array<std::uint32_t, 2> red;
    };
    // FFmpeg's players show this matrix with the band at the bottom.
    const std::vector<Case> cases = {
        {"", 36, 64, {18, 4}, {18, 60}},
        {"--no-autorotate", 64, 36, {4, 18}, {60, 18}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const std::string out = path("out.mov");
        const ProgramRun run = render(
            "--input " + turned + " --out " + out + kPassThrough + " " + c.arguments, folder_);
        ASSERT_EQ(run.status, 0) << run.errors;
        runner::VideoReader reader;
        ASSERT_TRUE(reader.open(out)) << reader.error();
        ASSERT_EQ(reader.width(), c.width);
        ASSERT_EQ(reader.height(), c.height);
        const auto frames = readAll(reader);
        ASSERT_FALSE(frames.empty());
        EXPECT_TRUE(isBlue(texel(frames[0], c.width, c.blue[0], c.blue[1])));
        EXPECT_TRUE(isRed(texel(frames[0], c.width, c.red[0], c.red[1])));
    }
}

TEST_F(RenderInputTest, VariableFrameRateKeepsEachFramesTime) {
    // Three frames at 10 fps, then six at 30 fps.
    const std::string clip = path("vfr.mkv");
    ASSERT_EQ(makeFfmpegClip("testsrc2=size=64x36:rate=10:duration=0.3[a];"
                             "testsrc2=size=64x36:rate=30:duration=0.2[b];"
                             "[a][b]concat=n=2:v=1[out0]",
                             "-fps_mode passthrough -pix_fmt yuv420p -c:v ffv1", clip),
              "");
    const std::vector<double> expected = {
        0.0, 0.1, 0.2, 0.3, 0.3 + 1.0 / 30, 0.3 + 2.0 / 30, 0.4, 0.4 + 1.0 / 30, 0.4 + 2.0 / 30};
    struct Case {
        std::string output;
        // GIF counts time in hundredths of a second.
        double tolerance;
    };
    for (const Case& c : std::vector<Case>{
             {"out.mp4", 1e-3}, {"out.mov", 1e-3}, {"out.webm", 1e-3}, {"out.gif", 6e-3}}) {
        SCOPED_TRACE(c.output);
        const ProgramRun run = render("--input " + clip + " --out " + path(c.output), folder_);
        ASSERT_EQ(run.status, 0) << run.errors;
        runner::VideoReader reader;
        ASSERT_TRUE(reader.open(path(c.output))) << reader.error();
        const auto frames = readFrames(reader);
        ASSERT_EQ(frames.size(), expected.size());
        for (std::size_t i = 0; i < frames.size(); ++i) {
            ASSERT_TRUE(frames[i].seconds.has_value());
            EXPECT_NEAR(*frames[i].seconds - *frames[0].seconds, expected[i], c.tolerance)
                << "frame " << i;
        }
    }
}

// A cut file renders what it holds, says so in one line even with --quiet, and FFmpeg's own
// complaints about it stay quiet. The clip is made half transparent by a graph, so that no
// other warning comes.
TEST_F(RenderInputTest, CutShortInputRendersWhatItHasWithOneWarning) {
    constexpr int kFrames = 48;
    for (const std::string name : {"whole.mp4", "whole.webm"}) {
        SCOPED_TRACE(name);
        const std::string clip = path(name);
        ASSERT_EQ(makeFfmpegClip("testsrc2=size=64x36:rate=24",
                                 "-frames:v " + std::to_string(kFrames) +
                                     " -pix_fmt yuv420p -movflags +faststart",
                                 clip),
                  "");
        const std::string cut = path("cut-" + name);
        {
            std::ifstream whole(clip, std::ios::binary);
            const std::string bytes{std::istreambuf_iterator<char>(whole), {}};
            std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() * 7 / 10);
        }
        const std::string out = path("out.mov");
        const ProgramRun run = render(
            "--input " + cut + " --out " + out + " --vf format=rgba,colorchannelmixer=aa=0.5",
            folder_);
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
        EXPECT_EQ(run.errors.rfind("pulsetrail_render: warning: \"" + cut + "\" ended", 0), 0u)
            << run.errors;
        const std::size_t rendered = readAll(out).size();
        EXPECT_GT(rendered, 0u);
        EXPECT_LT(rendered, std::size_t{kFrames});
    }
}

TEST_F(RenderInputTest, FitPadsWithClearBarsCropsOrStretches) {
    // Blue on the left quarter, red elsewhere, into a square.
    const std::string clip = path("wide.mkv");
    ASSERT_EQ(
        makeFfmpegClip("color=c=red:size=64x32:rate=10,drawbox=x=0:y=0:w=16:h=32:c=blue:t=fill",
                       "-frames:v 1 -pix_fmt rgb24 -c:v ffv1", clip),
        "");
    struct Case {
        std::string fit;
        // Alpha of the top row's middle.
        int topAlpha;
        // Whether x = 4 of the middle row is in the blue band.
        bool blueAtLeft;
    };
    for (const Case& c : std::vector<Case>{{"", 0, true},
                                           {"--fit pad", 0, true},
                                           {"--fit stretch", 255, true},
                                           {"--fit crop", 255, false}}) {
        SCOPED_TRACE(c.fit);
        const std::string out = path("square.mov");
        const ProgramRun run = render("--input " + clip + " --out " + out +
                                          " --size 32x32 --frames 1 " + c.fit + kPassThrough,
                                      folder_);
        ASSERT_EQ(run.status, 0) << run.errors;
        const auto frames = readAll(out);
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(texel(frames[0], 32, 16, 31)[3], c.topAlpha);
        EXPECT_EQ(isBlue(texel(frames[0], 32, 4, 16)), c.blueAtLeft);
        EXPECT_TRUE(isRed(texel(frames[0], 32, 28, 16)));
    }
}

// A white square moves over a plain background; each matte, or a keyer in a graph, must make
// the background clear and keep the square, and only the unkeyed clip gets the hint.
TEST_F(RenderInputTest, MattesAndGraphsGiveAnOpaqueClipAlpha) {
    struct Case {
        std::string background;
        std::string arguments;
    };
    const std::vector<Case> cases = {
        {"black", "--matte luma"},
        {"white", "--matte luma:0.6:0.02"},
        {"0x00FF00", "--matte chroma:0x00FF00"},
        {"0x406080", "--matte background"},
        {"black", "--vf format=yuva420p,lumakey=threshold=0:tolerance=0.1"},
    };
    constexpr int kFrames = 16;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.background + " " + c.arguments);
        const std::string square = c.background == "white" ? "black" : "white";
        const std::string clip = path("square.mkv");
        ASSERT_EQ(makeFfmpegClip(
                      "color=c=" + c.background + ":size=64x36:rate=10[b];color=c=" + square +
                          ":size=12x12:rate=10[s];[b][s]overlay=x=n*2:y=12[out0]",
                      "-frames:v " + std::to_string(kFrames) + " -pix_fmt yuv444p -c:v ffv1", clip),
                  "");
        const std::string out = path("keyed.mov");
        const ProgramRun run =
            render("--input " + clip + " --out " + out + " " + c.arguments + kPassThrough, folder_);
        ASSERT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(run.errors, "");
        const auto frames = readAll(out);
        ASSERT_EQ(frames.size(), std::size_t{kFrames});
        // The square's middle in the last frame, where the input differs from its corner.
        const auto input = readAll(clip).back();
        std::uint32_t sumX = 0, sumY = 0, count = 0;
        for (std::uint32_t y = 0; y < 36; ++y)
            for (std::uint32_t x = 0; x < 64; ++x)
                if (std::abs(texel(input, 64, x, y)[0] - texel(input, 64, 0, 0)[0]) +
                        std::abs(texel(input, 64, x, y)[2] - texel(input, 64, 0, 0)[2]) >
                    100) {
                    sumX += x;
                    sumY += y;
                    ++count;
                }
        ASSERT_EQ(count, 144u);
        const auto& last = frames.back();
        EXPECT_GT(texel(last, 64, sumX / count, sumY / count)[3], 200);
        EXPECT_LT(texel(last, 64, 2, 2)[3], 30);
        EXPECT_LT(texel(last, 64, 2, 33)[3], 30);
    }
    const ProgramRun unkeyed =
        render("--input " + path("square.mkv") + " --frames 1 --out " + path("plain.mov"), folder_);
    ASSERT_EQ(unkeyed.status, 0) << unkeyed.errors;
    EXPECT_NE(unkeyed.errors.find("opaque everywhere"), std::string::npos) << unkeyed.errors;
    EXPECT_NE(unkeyed.errors.find("--matte"), std::string::npos) << unkeyed.errors;
}

// A white square moves over a blue wall. Output without alpha lays the effect over the clip as it
// was before the matte, whichever matte keyed it, unless another background is asked for; output
// with alpha stays keyed unless a background is given. A fit's clear bars stay clear under a key
// that keeps their colour.
TEST_F(RenderInputTest, MattedOutputLiesOverTheClipsOwnScene) {
    const std::string clip = path("wall.mkv");
    ASSERT_EQ(makeFfmpegClip("color=c=0x2040C0:size=64x36:rate=10[b];color=c=white:size=12x12:"
                             "rate=10[s];[b][s]overlay=x=n*2:y=12[out0]",
                             "-frames:v 16 -pix_fmt yuv444p -c:v ffv1", clip),
              "");
    struct Case {
        std::string arguments;
        std::string output;
        // RGBA of the corner where the wall shows, each channel within 12.
        std::array<int, 4> corner;
    };
    const std::array<int, 4> wall = {0x20, 0x40, 0xC0, 255};
    const std::vector<Case> cases = {
        {"--matte chroma:0x2040C0:0.2", "out.mp4", wall},
        {"--matte background", "out.mp4", wall},
        {"--matte luma:0.4:0.02", "out.mp4", wall},
        {"--matte chroma:0x2040C0:0.2 --background black", "out.mp4", {0, 0, 0, 255}},
        {"--matte chroma:0x2040C0:0.2", "out.mov", {0, 0, 0, 0}},
        {"--matte chroma:0x2040C0:0.2 --background source", "out.mov", wall},
        {"--matte chroma:0x2040C0:0.2 --background '#ff0000'", "out.mov", {255, 0, 0, 255}},
        // Black bars above and below a picture whose dark side the key keeps.
        {"--matte luma:0.6:0.02 --size 64x64", "bars.mov", {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments + " " + c.output);
        const std::string out = path(c.output);
        const ProgramRun run =
            render("--input " + clip + " --out " + out + " " + c.arguments + kPassThrough, folder_);
        ASSERT_EQ(run.status, 0) << run.errors;
        const auto frames = readAll(out);
        ASSERT_EQ(frames.size(), 16u);
        const auto& last = frames.back();
        const std::uint8_t* corner = texel(last, 64, 2, 2);
        for (int channel = 0; channel < 4; ++channel)
            EXPECT_NEAR(corner[channel], c.corner[channel], 12) << "channel " << channel;
        // The square, at x 30..41 in the last frame, comes through white and opaque.
        if (c.output != "bars.mov") {
            const std::uint8_t* square = texel(last, 64, 35, 18);
            EXPECT_GT(square[0], 220);
            EXPECT_GT(square[2], 220);
            EXPECT_EQ(square[3], 255);
        }
    }
}

// --matte person on a photograph of a footballer: his shirt is kept, the grass cleared.
TEST_F(RenderInputTest, PersonMatteKeepsThePersonInAPhotograph) {
    const std::string out = path("person.mov");
    const ProgramRun run =
        render("--input " PULSETRAIL_PEOPLE_PICTURES "/messi5.jpg --frames 3 --out " + out +
                   " --matte person" + kPassThrough,
               folder_);
    ASSERT_EQ(run.status, 0) << run.errors;
    const auto frames = readAll(out);
    ASSERT_EQ(frames.size(), 3u);
    constexpr std::uint32_t kWidth = 548, kHeight = 342;
    ASSERT_EQ(frames.back().size(), std::size_t{kWidth} * kHeight * 4);
    const auto alphaAt = [&](double x, double yFromTop) {
        return texel(frames.back(), kWidth, static_cast<std::uint32_t>(x * kWidth),
                     static_cast<std::uint32_t>((1.0 - yFromTop) * kHeight))[3];
    };
    EXPECT_GT(alphaAt(0.44, 0.5), 230);  // the shirt
    EXPECT_LT(alphaAt(0.1, 0.9), 10);    // the grass
}

TEST_F(RenderInputTest, BadGraphsAreRefusedAndNeverReachAShell) {
    const std::string clip = path("clip.mkv");
    ASSERT_EQ(makeFfmpegClip("testsrc2=size=64x36:rate=10", "-frames:v 2 -c:v ffv1", clip), "");
    const std::string marker = path("marker");
    const std::vector<std::string> graphs = {
        "'nosuchfilter'",
        "'split[a][b]'",
        "'$(touch " + marker + ")'",
        "'null;touch " + marker + "'",
    };
    for (const std::string& graph : graphs) {
        SCOPED_TRACE(graph);
        const ProgramRun run =
            render("--input " + clip + " --out " + path("out.mov") + " --vf " + graph, folder_);
        EXPECT_NE(run.status, 0);
        EXPECT_NE(run.errors.find("cannot filter"), std::string::npos) << run.errors;
        EXPECT_FALSE(std::filesystem::exists(marker));
        EXPECT_FALSE(std::filesystem::exists(path("out.mov")));
    }
}

}  // namespace
}  // namespace hosttest
