// The OBS module when the effect plugin is not to be found (PULSETRAIL_FFGL_PLUGIN names a missing
// file; CTest runs this case in a process of its own): the filter still exists, passes its source
// through and OBS's log says why.
#include <gtest/gtest.h>
#include <obs.h>

#include <cstdlib>
#include <filesystem>

#include "../TempFolder.h"
#include "../host/RenderRun.h"
#include "FrameCapture.h"
#include "ObsEnvironment.h"
#include "ObsScene.h"
#include "Regions.h"
#include "TestFramesSource.h"

namespace obstest {

namespace {

TEST(ObsFilterWithoutPluginTest, PassesTheSourceThroughAndLogsWhy) {
    const char* plugin = std::getenv("PULSETRAIL_FFGL_PLUGIN");
    ASSERT_TRUE(plugin != nullptr && !std::filesystem::exists(plugin))
        << "run with PULSETRAIL_FFGL_PLUGIN naming a missing file";
    testfiles::TempFolder folder;
    const std::string graph =
        "color=c=black@0:s=64x48:r=10,format=rgba[bg];color=c=orange:s=12x20:r=10[box];"
        "[bg][box]overlay=x='4+t*40':y=10:shortest=1,format=rgba";
    ASSERT_EQ(hosttest::makeFfmpegClip(graph, "-frames:v 4 -c:v png", folder / "keyed.mov"), "");
    const Clip clip{64, 48, hosttest::readAll(folder / "keyed.mov"), false};
    obs_source_t* source = createClipSource("keyed", clip);
    obs_source_t* filter = addPulsetrailFilter(source);
    FrameCapture capture;
    {
        ObsScene scene;
        scene.add(source, 0, 0);
        ASSERT_TRUE(waitUntil([&] { return shownPictures(source).size() >= 4; }));
        for (const ShownPicture& shown : shownPictures(source)) {
            const auto frame = capture.frameAt(shown.frameTime);
            ASSERT_TRUE(frame);
            EXPECT_LE(largestDifference(clip.pictures[shown.picture],
                                        crop(frame->pixels, {0, 0, 64, 48})),
                      2);
        }
    }
    removeFilter(source, filter);
    obs_source_release(source);

    int reasons = 0;
    for (const std::string& line : ObsEnvironment::logLines())
        if (line.find("[pulsetrail-obs]") != std::string::npos &&
            line.find("passes its source through") != std::string::npos &&
            line.find(plugin) != std::string::npos)
            ++reasons;
    EXPECT_EQ(reasons, 1);
}

}  // namespace

}  // namespace obstest
