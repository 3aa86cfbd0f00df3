// Where the renderer's writers keep their output until it is complete, and which stored presets
// they name on failure.
#include <gtest/gtest.h>

#include <fstream>

#include "../TempFolder.h"
#include "runner/render/ParameterPreset.h"
#include "runner/render/PngSequenceWriter.h"
#include "runner/render/VideoWriter.h"

namespace hosttest {
namespace {

// The hidden entries of `folder`.
std::vector<std::string> hiddenIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().starts_with("."))
            names.push_back(entry.path().filename().string());
    return names;
}

// A folder may be the top of another filesystem, so the temporary output must be made inside
// the folder the output goes to, never in its parent.
TEST(RenderOutputFilesTest, TemporaryOutputIsInTheDestinationsFolderAndGoesWithTheWriter) {
    testfiles::TempFolder folder;
    ASSERT_TRUE(folder.ready());
    std::filesystem::create_directory(folder / "disk");
    struct Case {
        std::string output;
        std::string destination;
    };
    const std::vector<Case> cases = {
        {folder / "disk/%04d.png", folder / "disk"},
        {folder / "disk/new/%04d.png", folder / "disk/new"},
        {folder / "disk", folder / "disk"},
        {folder / "disk/clip.mp4", folder / "disk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        {
            std::unique_ptr<runner::FrameSink> sink;
            if (runner::VideoWriter::handles(c.output)) {
                runner::VideoSettings settings;
                settings.width = 16;
                settings.height = 16;
                sink = std::make_unique<runner::VideoWriter>(c.output, settings);
            } else {
                sink = std::make_unique<runner::PngSequenceWriter>(c.output);
            }
            ASSERT_TRUE(sink->open()) << sink->error();
            EXPECT_EQ(hiddenIn(c.destination).size(), 1u);
            EXPECT_TRUE(hiddenIn(folder / "").empty());
        }
        // Unfinished: nothing is left, not even the folder made for it.
        EXPECT_TRUE(hiddenIn(folder / "disk").empty());
        EXPECT_FALSE(std::filesystem::exists(folder / "disk/new"));
    }
}

TEST(RenderOutputFilesTest, PresetSyntaxErrorsGiveTheLine) {
    testfiles::TempFolder folder;
    ASSERT_TRUE(folder.ready());
    const std::string path = folder / "look.json";
    std::ofstream(path) << "{\n  \"Mix\": 0.5,\n  \"Decay\": 0.8,,\n  \"Hue\": 1\n}\n";
    std::string error;
    EXPECT_FALSE(runner::ParameterPreset::load(path, error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find("line 3"), std::string::npos) << error;
}

}  // namespace
}  // namespace hosttest
