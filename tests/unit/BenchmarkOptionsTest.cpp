// The benchmark's command line.
#include <gtest/gtest.h>

#include "runner/bench/BenchmarkOptions.h"

namespace runner {
namespace {

TEST(BenchmarkOptionsTest, DefaultsAndEveryOption) {
    std::string error;
    const auto defaults = BenchmarkOptions::parse({}, "built.so", error);
    ASSERT_TRUE(defaults.has_value()) << error;
    EXPECT_EQ(defaults->width, 1280u);
    EXPECT_EQ(defaults->height, 720u);
    EXPECT_EQ(defaults->frames, 12);
    EXPECT_EQ(defaults->warmup, 4);
    EXPECT_TRUE(defaults->parameters.empty());
    EXPECT_EQ(defaults->pluginPath, "built.so");
    EXPECT_FALSE(defaults->help);

    const auto options = BenchmarkOptions::parse(
        {"--size", "640x360", "--frames", "3", "--warmup", "0", "--param", "Scope=Full Frame",
         "--param", "Mix=0.5", "--plugin", "other.so", "--help"},
        "built.so", error);
    ASSERT_TRUE(options.has_value()) << error;
    EXPECT_EQ(options->width, 640u);
    EXPECT_EQ(options->height, 360u);
    EXPECT_EQ(options->frames, 3);
    EXPECT_EQ(options->warmup, 0);
    EXPECT_EQ(options->parameters, (std::vector<std::string>{"Scope=Full Frame", "Mix=0.5"}));
    EXPECT_EQ(options->pluginPath, "other.so");
    EXPECT_TRUE(options->help);
}

TEST(BenchmarkOptionsTest, BadArgumentsAreNamed) {
    const std::vector<std::vector<std::string>> bad = {
        {"--size", "1280"},   {"--size", "0x720"}, {"--size", "1280x-1"}, {"--frames", "0"},
        {"--frames", "many"}, {"--warmup", "-1"},  {"--plugin", ""},      {"--warmup"},
        {"--out", "x"},       {"stray"},
    };
    for (const auto& arguments : bad) {
        std::string error;
        EXPECT_FALSE(BenchmarkOptions::parse(arguments, "", error)) << arguments[0];
        EXPECT_NE(error.find(arguments.front()), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace runner
