// The renderer's command line.
#include <gtest/gtest.h>

#include "runner/render/RenderOptions.h"

namespace hosttest {
namespace {

// Drives RenderOptions::parse with argument lists and checks the fields it fills in, the filter
// text derived from a matte, and the messages for input it refuses. A successful parse returns a
// value; a refused one returns an empty optional and leaves its reason in the error string passed
// by reference. The usage text is checked against the same limits, so the help and the parser have
// to agree.
TEST(RenderOptionsTest, DefaultsAndEveryOption) {
    std::string error;
    // The second argument is the plugin path used when the list has no --plugin; below, the same
    // "built.so" gives way to "other.so".
    const auto defaults = runner::RenderOptions::parse({}, "built.so", error);
    ASSERT_TRUE(defaults.has_value()) << error;
    // Zero stands for "not given" here: an explicit --frames 0 or a zero width in --size is
    // refused, so neither can be confused with a user's choice.
    EXPECT_EQ(defaults->frames, 0);
    EXPECT_EQ(defaults->width, 0u);
    EXPECT_EQ(defaults->output, "out");
    EXPECT_EQ(defaults->pluginPath, "built.so");
    EXPECT_EQ(defaults->every, 1);
    EXPECT_EQ(defaults->fit, runner::Fit::Pad);
    EXPECT_TRUE(defaults->autorotate);
    EXPECT_EQ(defaults->matte.kind, runner::Matte::Kind::None);

    // Some options come more than once on purpose. The output is given as --out frames, --out
    // later.mp4 and -o short.webm, and the input as --input and then -i, which shows that the last
    // one wins and that short and long names set the same field.
    const auto options = runner::RenderOptions::parse({"--frames",
                                                       "12",
                                                       "--size",
                                                       "320x200",
                                                       "--param",
                                                       "Scope=Full Frame",
                                                       "--param",
                                                       "Mix=0.5",
                                                       "--out",
                                                       "frames",
                                                       "--plugin",
                                                       "other.so",
                                                       "--every",
                                                       "3",
                                                       "--bpm",
                                                       "128",
                                                       "--fps",
                                                       "60",
                                                       "--input",
                                                       "clip.mov",
                                                       "--out",
                                                       "later.mp4",
                                                       "--background",
                                                       "#102030",
                                                       "--crf",
                                                       "20",
                                                       "--start",
                                                       "5",
                                                       "--quiet",
                                                       "-i",
                                                       "short.mov",
                                                       "-o",
                                                       "short.webm",
                                                       "-y",
                                                       "--no-audio",
                                                       "--fit",
                                                       "crop",
                                                       "--vf",
                                                       "hflip,eq=contrast=1.2",
                                                       "--matte",
                                                       "background",
                                                       "--no-autorotate"},
                                                      "built.so", error);
    ASSERT_TRUE(options.has_value()) << error;
    EXPECT_EQ(options->frames, 12);
    EXPECT_EQ(options->width, 320u);
    EXPECT_EQ(options->height, 200u);
    // Unlike the output and input, --param accumulates in the order given. Each entry stays one
    // unsplit string, including the space in "Full Frame".
    EXPECT_EQ(options->parameters, (std::vector<std::string>{"Scope=Full Frame", "Mix=0.5"}));
    EXPECT_EQ(options->output, "short.webm");
    // The flag tells an output the user named from the default "out", which the path alone could
    // not do if someone typed that same name.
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
    EXPECT_EQ(options->fit, runner::Fit::Crop);
    // The commas and equals signs belong to the filter graph, so the value has to come through as
    // a single untouched string.
    EXPECT_EQ(options->filterGraph, "hflip,eq=contrast=1.2");
    EXPECT_EQ(options->matte.kind, runner::Matte::Kind::Background);
    EXPECT_FALSE(options->autorotate);
}

// A matte's text becomes the keying filter: a threshold below one half keys the dark side
// away, from one half up the light side.
TEST(RenderOptionsTest, MattesBecomeKeyingFilters) {
    // Numbers left out take defaults: 0.1 and 0.05 for luma, 0.15 and 0.05 for chroma. Luma 0.7
    // keys from the bright end, so its threshold is 1 and its tolerance 1 - 0.7 = 0.3. An explicit
    // 0 for the blend is kept and not replaced by the default. Colours come out as upper-case hex,
    // and "background" is a valid matte that has no keying filter.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"luma", "lumakey=threshold=0:tolerance=0.1:softness=0.05"},
        {"luma:0.2", "lumakey=threshold=0:tolerance=0.2:softness=0.05"},
        {"luma:0.7:0.1", "lumakey=threshold=1:tolerance=0.3:softness=0.1"},
        {"chroma:green", "colorkey=color=0x008000:similarity=0.15:blend=0.05"},
        {"chroma:#10A0ff:0.3:0", "colorkey=color=0x10A0FF:similarity=0.3:blend=0"},
        {"background", ""},
    };
    for (const auto& [text, filter] : cases) {
        std::string error;
        const auto options = runner::RenderOptions::parse({"--matte", text}, "", error);
        ASSERT_TRUE(options.has_value()) << text << ": " << error;
        // The comparison is of text, so number formatting counts too: 1 - 0.7 must print as 0.3,
        // without rounding digits.
        EXPECT_EQ(options->matte.keyFilter(), filter) << text;
    }
}

TEST(RenderOptionsTest, BadArgumentsAreNamed) {
    // The entries cover malformed values, values out of range, a missing value, an unknown option
    // and a stray word. For mattes, "luma" may stand alone but "chroma" needs a colour, a fourth
    // luma part is one too many, "backgrounds" shows that a kind must match in full, and "person"
    // takes no number.
    const std::vector<std::vector<std::string>> bad = {
        {"--size", "640"},
        {"--size", "0x10"},
        {"--frames", "0"},
        {"--frames", "ten"},
        {"--every", "-1"},
        {"--fps", "0"},
        {"--frames"},
        {"--colour", "red"},
        {"stray"},
        {"--background", "grey"},
        {"--crf", "99"},
        {"--fit", "wide"},
        {"--matte", "luma:2"},
        {"--matte", "luma:0.1:0.1:0.1"},
        {"--matte", "chroma"},
        {"--matte", "chroma:notacolour"},
        {"--matte", "chroma:red:-1"},
        {"--matte", "backgrounds"},
        {"--matte", "person:0.5"},
    };
    for (const auto& arguments : bad) {
        std::string error;
        EXPECT_FALSE(runner::RenderOptions::parse(arguments, "", error)) << arguments[0];
        // The first argument is the option at fault, or the stray word itself, and the message
        // must quote it so that a user with a long command line can find the mistake.
        EXPECT_NE(error.find(arguments.front()), std::string::npos) << error;
    }
}

TEST(RenderOptionsTest, LimitsReadAsAUserWritesThem) {
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    // Whole messages are compared here. A limit with no upper end reads "or more", a closed range
    // reads "1 to 1000", and numbers appear without trailing zeros.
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
        // The trailing space makes the search match the whole option name and not the start of a
        // longer one.
        const std::size_t start = help.find(option + " ");
        ASSERT_NE(start, std::string::npos) << option;
        // Only this option's line is cut out, since an equals sign elsewhere in the help would be
        // no concern of this check.
        const std::string line = help.substr(start, help.find('\n', start) - start);
        EXPECT_EQ(line.find('='), std::string::npos) << line;
    }
    EXPECT_NE(help.find("-i,--input"), std::string::npos);
    EXPECT_NE(help.find("-y,--overwrite"), std::string::npos);
    std::string error;
    // Asking for the version parses successfully with only that argument, so the caller sees a
    // flag and not an error.
    EXPECT_TRUE(runner::RenderOptions::parse({"--version"}, "", error)->version);
}

}  // namespace
}  // namespace hosttest
