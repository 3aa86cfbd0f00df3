// The renderer's command line.
#include <gtest/gtest.h>

#include "runner/render/RenderOptions.h"

namespace hosttest {
namespace {

TEST(RenderOptionsTest, DefaultsAndEveryOption) {
    std::string error;
    const auto defaults = runner::RenderOptions::parse({}, "built.so", error);
    ASSERT_TRUE(defaults.has_value()) << error;
    EXPECT_EQ(defaults->frames, 0);
    EXPECT_EQ(defaults->width, 0u);
    EXPECT_EQ(defaults->output, "out");
    EXPECT_EQ(defaults->pluginPath, "built.so");
    EXPECT_EQ(defaults->every, 1);

    const auto options = runner::RenderOptions::parse(
        {"--frames",  "12",       "--size",     "320x200",   "--param",      "Scope=Full Frame",
         "--param",   "Mix=0.5",  "--out",      "frames",    "--plugin",     "other.so",
         "--every",   "3",        "--bpm",      "128",       "--fps",        "60",
         "--input",   "clip.mov", "--out",      "later.mp4", "--background", "#102030",
         "--crf",     "20",       "--start",    "5",         "--quiet",      "-i",
         "short.mov", "-o",       "short.webm", "-y",        "--no-audio"},
        "built.so", error);
    ASSERT_TRUE(options.has_value()) << error;
    EXPECT_EQ(options->frames, 12);
    EXPECT_EQ(options->width, 320u);
    EXPECT_EQ(options->height, 200u);
    EXPECT_EQ(options->parameters, (std::vector<std::string>{"Scope=Full Frame", "Mix=0.5"}));
    EXPECT_EQ(options->output, "short.webm");
    EXPECT_TRUE(options->outputGiven);
    EXPECT_FALSE(defaults->outputGiven);
    EXPECT_EQ(options->input, "short.mov");
    EXPECT_TRUE(options->overwrite);
    EXPECT_TRUE(options->noAudio);
    EXPECT_EQ(options->background, "#102030");
    EXPECT_EQ(options->crf, 20);
    EXPECT_EQ(options->start, 5);
    EXPECT_TRUE(options->quiet);
    EXPECT_EQ(options->pluginPath, "other.so");
    EXPECT_EQ(options->every, 3);
    EXPECT_EQ(options->bpm, 128.0f);
    EXPECT_EQ(options->fps, 60.0);
}

TEST(RenderOptionsTest, BadArgumentsAreNamed) {
    const std::vector<std::vector<std::string>> bad = {
        {"--size", "640"}, {"--size", "0x10"},       {"--frames", "0"}, {"--frames", "ten"},
        {"--every", "-1"}, {"--fps", "0"},           {"--frames"},      {"--colour", "red"},
        {"stray"},         {"--background", "grey"}, {"--crf", "99"},
    };
    for (const auto& arguments : bad) {
        std::string error;
        EXPECT_FALSE(runner::RenderOptions::parse(arguments, "", error)) << arguments[0];
        EXPECT_NE(error.find(arguments.front()), std::string::npos) << error;
    }
}

TEST(RenderOptionsTest, LimitsReadAsAUserWritesThem) {
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"--frames", "0"}, "--frames: give 1 or more, not 0"},
        {{"--start", "-1"}, "--start: give 0 or more, not -1"},
        {{"--bpm", "2000"}, "--bpm: give 1 to 1000, not 2000"},
        {{"--fps", "0"}, "--fps: give 0.001 to 1000, not 0"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(runner::RenderOptions::parse(c.arguments, "", error));
        EXPECT_EQ(error, c.message);
    }
    // Options whose default means "not given" show no default that would be refused.
    const std::string help = runner::RenderOptions::usage("pulsetrail_render");
    for (const std::string option : {"--frames", "--fps"}) {
        const std::size_t start = help.find(option + " ");
        ASSERT_NE(start, std::string::npos) << option;
        const std::string line = help.substr(start, help.find('\n', start) - start);
        EXPECT_EQ(line.find('='), std::string::npos) << line;
    }
    EXPECT_NE(help.find("-i,--input"), std::string::npos);
    EXPECT_NE(help.find("-y,--overwrite"), std::string::npos);
    std::string error;
    EXPECT_TRUE(runner::RenderOptions::parse({"--version"}, "", error)->version);
}

}  // namespace
}  // namespace hosttest
