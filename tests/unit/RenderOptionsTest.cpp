// The renderer's command line.
#include <gtest/gtest.h>

#include "runner/render/RenderOptions.h"

namespace hosttest {
namespace {

TEST(RenderOptionsTest, DefaultsAndEveryOption) {
    std::string error;
    const auto defaults = runner::RenderOptions::parse({}, "built.so", error);
    ASSERT_TRUE(defaults.has_value()) << error;
    EXPECT_EQ(defaults->frames, 90);
    EXPECT_EQ(defaults->width, 640u);
    EXPECT_EQ(defaults->height, 360u);
    EXPECT_EQ(defaults->pluginPath, "built.so");
    EXPECT_EQ(defaults->every, 1);

    const auto options = runner::RenderOptions::parse(
        {"--frames", "12", "--size", "320x200", "--param", "Scope=Full Frame", "--param", "Mix=0.5",
         "--out", "frames", "--plugin", "other.so", "--every", "3", "--bpm", "128", "--fps", "60"},
        "built.so", error);
    ASSERT_TRUE(options.has_value()) << error;
    EXPECT_EQ(options->frames, 12);
    EXPECT_EQ(options->width, 320u);
    EXPECT_EQ(options->height, 200u);
    EXPECT_EQ(options->parameters, (std::vector<std::string>{"Scope=Full Frame", "Mix=0.5"}));
    EXPECT_EQ(options->outputFolder, "frames");
    EXPECT_EQ(options->pluginPath, "other.so");
    EXPECT_EQ(options->every, 3);
    EXPECT_EQ(options->bpm, 128.0f);
    EXPECT_EQ(options->fps, 60.0);
}

TEST(RenderOptionsTest, BadArgumentsAreNamed) {
    const std::vector<std::vector<std::string>> bad = {
        {"--size", "640"},   {"--size", "0x10"},  {"--frames", "0"},
        {"--frames", "ten"}, {"--every", "-1"},   {"--fps", "0"},
        {"--frames"},        {"--colour", "red"}, {"stray"},
    };
    for (const auto& arguments : bad) {
        std::string error;
        EXPECT_FALSE(runner::RenderOptions::parse(arguments, "", error)) << arguments[0];
        EXPECT_NE(error.find(arguments.front()), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace hosttest
