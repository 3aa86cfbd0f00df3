// The benchmark's command line.
#include <gtest/gtest.h>

#include "runner/bench/BenchmarkOptions.h"

namespace runner {
namespace {

// Parses an empty command line first and checks the defaults, then a long one. The plugin path
// handed to parse is itself a default: it stands until --plugin replaces it.
TEST(BenchmarkOptionsTest, DefaultsAndEveryOption) {
    std::string error;
    const auto defaults = BenchmarkOptions::parse({}, "built.so", error);
    ASSERT_TRUE(defaults.has_value()) << error;
    ASSERT_EQ(defaults->sizes.size(), 1u);
    EXPECT_EQ(defaults->sizes[0].width, 1280u);
    EXPECT_EQ(defaults->sizes[0].height, 720u);
    EXPECT_TRUE(defaults->tablePath.empty());
    EXPECT_EQ(defaults->frames, 12);
    EXPECT_EQ(defaults->warmup, 4);
    EXPECT_TRUE(defaults->parameters.empty());
    EXPECT_EQ(defaults->pluginPath, "built.so");
    EXPECT_FALSE(defaults->help);

    const auto options =
        BenchmarkOptions::parse({"--size", "640x360", "--frames", "3", "--warmup", "0", "--param",
                                 "Scope=Full Frame", "--param", "Mix=0.5", "--plugin", "other.so",
                                 "--size", "3840x2160", "--table", "out/frames.dat", "--help"},
                                "built.so", error);
    ASSERT_TRUE(options.has_value()) << error;
    // A given size replaces the default; more sizes add to it.
    ASSERT_EQ(options->sizes.size(), 2u);
    EXPECT_EQ(options->sizes[0].width, 640u);
    EXPECT_EQ(options->sizes[0].height, 360u);
    EXPECT_EQ(options->sizes[1].width, 3840u);
    EXPECT_EQ(options->sizes[1].height, 2160u);
    EXPECT_EQ(options->tablePath, "out/frames.dat");
    EXPECT_EQ(options->frames, 3);
    // Zero warm-up frames are allowed, unlike zero measured frames, which the test below expects
    // to be refused.
    EXPECT_EQ(options->warmup, 0);
    // Parameters stay whole NAME=VALUE texts in the order given, spaces included.
    EXPECT_EQ(options->parameters, (std::vector<std::string>{"Scope=Full Frame", "Mix=0.5"}));
    EXPECT_EQ(options->pluginPath, "other.so");
    EXPECT_TRUE(options->help);
}

TEST(BenchmarkOptionsTest, BadArgumentsAreNamed) {
    // Covers sizes that lack a part or are not positive, counts out of range or not numeric, empty
    // paths, an option without its value, an unknown option and a bare word.
    const std::vector<std::vector<std::string>> bad = {
        {"--size", "1280"},
        {"--size", "0x720"},
        {"--size", "1280x-1"},
        {"--frames", "0"},
        {"--frames", "many"},
        {"--warmup", "-1"},
        {"--plugin", ""},
        {"--warmup"},
        {"--table", ""},
        {"--out", "x"},
        {"stray"},
    };
    for (const auto& arguments : bad) {
        std::string error;
        EXPECT_FALSE(BenchmarkOptions::parse(arguments, "", error)) << arguments[0];
        // The message has to contain the first argument, so for --size 0x720 it must name --size;
        // repeating only the bad value would not pass.
        EXPECT_NE(error.find(arguments.front()), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace runner
