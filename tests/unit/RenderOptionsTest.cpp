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
        {"--frames", "12",       "--size",  "320x200",   "--param",      "Scope=Full Frame",
         "--param",  "Mix=0.5",  "--out",   "frames",    "--plugin",     "other.so",
         "--every",  "3",        "--bpm",   "128",       "--fps",        "60",
         "--input",  "clip.mov", "--out",   "later.mp4", "--background", "#102030",
         "--crf",    "20",       "--start", "5",         "--quiet"},
        "built.so", error);
    ASSERT_TRUE(options.has_value()) << error;
    EXPECT_EQ(options->frames, 12);
    EXPECT_EQ(options->width, 320u);
    EXPECT_EQ(options->height, 200u);
    EXPECT_EQ(options->parameters, (std::vector<std::string>{"Scope=Full Frame", "Mix=0.5"}));
    EXPECT_EQ(options->output, "later.mp4");
    EXPECT_EQ(options->input, "clip.mov");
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

}  // namespace
}  // namespace hosttest
