// The "pulsetrail_filter" in a bare libobs (no frontend) on an X server: what it draws against
// the renderer's frames, parameters, the GL state it leaves OBS, several instances and sizes,
// asynchronous sources and scenes, and instances made and removed many times.
#include <GL/glew.h>
#include <gtest/gtest.h>
#include <obs.h>

#include <cstdio>
#include <string>

#include "../ParameterTable.h"
#include "../TempFolder.h"
#include "../host/LiveGLNames.h"
#include "../host/RenderRun.h"
#include "FrameCapture.h"
#include "ObsEnvironment.h"
#include "ObsScene.h"
#include "Regions.h"
#include "TestFramesSource.h"
#include "platform/GlLoader.h"

namespace obstest {

namespace {

// The largest difference, out of 255, allowed in a colour channel where the filter's output is
// held against the renderer's frames or against its own input.
constexpr int kTolerance = 2;
// Has to agree with keyedClip, whose 0.8 seconds at 10 frames a second, limited to 8 frames, give
// 8 pictures.
constexpr int kClipFrames = 8;
constexpr double kNanosecondsPerSecond = 1e9;

// A box of `box` (WxH) moving right over transparency, 8 pixels a frame at 10 frames a second: its
// outline sheds debris and its trail shows. Written to `path` (PNG in MOV) and read back.
Clip keyedClip(const std::string& path, unsigned width, unsigned height, const char* box) {
    // The left edge of the box follows the time: 8 at t=0 and 8+56=64 at t=0.7, the eighth frame.
    // A box 18 wide then ends at 82, inside a clip 96 wide, and one 12 wide at 76, inside 80, so
    // no picture cuts the box. The box input has no end of its own, so shortest=1 ends the graph
    // with the background.
    const std::string graph =
        "color=c=black@0:s=" + std::to_string(width) + "x" + std::to_string(height) +
        ":r=10:d=0.8,format=rgba[bg];color=c=orange:s=" + box +
        ":r=10[box];[bg][box]overlay=x='8+t*80':y=" + std::to_string(height / 4) +
        ":shortest=1,format=rgba";
    EXPECT_EQ(hosttest::makeFfmpegClip(graph, "-frames:v 8 -c:v png", path), "");
    // Clips start out holding their last picture; a test that waits for more pictures than the
    // clip has sets loop itself.
    return {width, height, hosttest::readAll(path), false};
}

// The renderer's frames for `clip` shown at `seconds` each (times since the first frame).
std::vector<Picture> rendererFrames(const testfiles::TempFolder& folder, const std::string& clip,
                                    const std::vector<double>& seconds,
                                    const std::string& parameters) {
    // One nested expression gives each frame number its time, built from the last frame inwards to
    // the first. Times of 0, 0.1 and 0.3 become if(eq(N,1),0.100000,if(eq(N,2),0.300000,0)), where
    // frame 0 falls through to the innermost 0.
    std::string times = "0";
    for (std::size_t i = seconds.size(); i-- > 1;)
        times =
            "if(eq(N," + std::to_string(i) + ")," + std::to_string(seconds[i]) + "," + times + ")";
    const std::string timed = folder / "timed.mov";
    // Dividing by TB turns seconds into the stream's timestamp units. Passthrough keeps uneven
    // gaps as they are, where a constant frame rate would repeat or drop frames, and the timescale
    // of 1000 stores times in whole milliseconds.
    const std::string command =
        "ffmpeg -nostdin -v error -y -i '" + clip + "' -vf \"setpts='(" + times +
        ")/TB'\" -fps_mode passthrough -video_track_timescale 1000 " + "-c:v png '" + timed + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    const hosttest::ProgramRun run = hosttest::render(
        "--input " + timed + " --out " + (folder / "expected-%04d.png") + " " + parameters, folder);
    EXPECT_EQ(run.status, 0) << run.errors;
    return hosttest::readAll(folder / "expected-%04d.png");
}

// Waits until the source has drawn at least `count` frames and returns its whole record. OBS goes
// on drawing meanwhile, so the record may be longer than asked for, and callers pick entries by
// index instead of taking the last one.
std::vector<ShownPicture> waitForPictures(obs_source_t* source, std::size_t count) {
    EXPECT_TRUE(waitUntil([&] { return shownPictures(source).size() >= count; }))
        << "OBS drew " << shownPictures(source).size() << " of " << count << " frames";
    return shownPictures(source);
}

// One look written twice, as the filter's JSON settings and as the renderer's arguments. Both have
// to say the same thing, or the comparison fails for a reason that has nothing to do with drawing.
struct LookCase {
    const char* name;
    const char* obsSettings;
    const char* rendererParameters;
};

class ObsFilterLookTest : public ::testing::TestWithParam<LookCase> {};

// Draws the clip through the filter in OBS first, then has the renderer draw the same clip file at
// the times OBS used, and compares the two frame by frame. The order matters because those times
// are known only after OBS has run.
TEST_P(ObsFilterLookTest, FramesMatchTheRenderersForTheSameFramesAndTimes) {
    testfiles::TempFolder folder;
    ASSERT_TRUE(folder.ready());
    const std::string clipPath = folder / "keyed.mov";
    const Clip clip = keyedClip(clipPath, 96, 64, "18x30");
    const std::vector<Picture> input = clip.pictures;
    ASSERT_EQ(input.size(), static_cast<std::size_t>(kClipFrames));

    obs_source_t* source = createClipSource("keyed", clip);
    obs_source_t* filter = addPulsetrailFilter(source, GetParam().obsSettings);
    FrameCapture capture;
    std::vector<ShownPicture> shown;
    std::vector<Picture> frames;
    {
        // The inner block takes the scene off OBS's output before the filter is removed and the
        // source released below.
        ObsScene scene;
        scene.add(source, 0, 0);
        shown = waitForPictures(source, kClipFrames);
        // The clip holds its last picture, so the record keeps growing after the eighth frame; the
        // extra entries would have no renderer frame to compare with.
        shown.resize(kClipFrames);
        for (const ShownPicture& picture : shown) {
            // The frame time links the two records: the source notes when it showed a picture, and
            // the output frame with that same time is the one containing it.
            const auto frame = capture.frameAt(picture.frameTime);
            ASSERT_TRUE(frame) << "no output frame at " << picture.frameTime;
            frames.push_back(crop(frame->pixels, {0, 0, clip.width, clip.height}));
        }
    }
    removeFilter(source, filter);
    obs_source_release(source);

    // OBS skips frames while drawing one takes longer than a frame (the first compiles the
    // effect's shaders), so the renderer gets the times OBS had.
    std::vector<double> seconds;
    // A skipped frame stretches the gap between times but skips no picture, since the source moves
    // on by one for each frame it is drawn in. Entry i is therefore still picture i of the clip,
    // and a time 300000000 ns after the first becomes 0.3 seconds.
    for (const ShownPicture& picture : shown)
        seconds.push_back(static_cast<double>(picture.frameTime - shown[0].frameTime) /
                          kNanosecondsPerSecond);
    const std::vector<Picture> expected =
        rendererFrames(folder, clipPath, seconds, GetParam().rendererParameters);
    ASSERT_EQ(expected.size(), frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_LE(largestDifference(expected[i], frames[i]), kTolerance) << "frame " << i;
        EXPECT_GT(coveredPixels(frames[i]), 0) << "frame " << i;
    }
    // Guards against a match in which both sides merely pass the input through: by the last frame
    // some channel has to be more than 64 away from the clip's own picture.
    EXPECT_GT(largestDifference(input.back(), frames.back()), 64) << "no trail in the last frame";
}

// The last argument names each test after its case, so case names may hold only letters, digits
// and underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(Looks, ObsFilterLookTest,
                         ::testing::Values(LookCase{"debris",
                                                    R"({"Debris": 1.0, "Material": "Sparks"})",
                                                    "--param Debris=1 --param Material=Sparks"},
                                           LookCase{"relief", R"({"Studio_3D": 1.0, "Tint": 1.0})",
                                                    "--param Studio_3D=1 --param Tint=1"}),
                         [](const auto& row) { return std::string(row.param.name); });

// Checks a frame with a trail first, then sets Mix to 0 on the running filter and checks the next
// frame drawn. The clip loops so that the box is still moving whenever the update lands.
TEST(ObsFilterTest, SettingsTakeEffectOnTheNextFrame) {
    testfiles::TempFolder folder;
    Clip clip = keyedClip(folder / "keyed.mov", 96, 64, "18x30");
    clip.loop = true;
    const std::vector<Picture> input = clip.pictures;
    obs_source_t* source = createClipSource("keyed", clip);
    obs_source_t* filter = addPulsetrailFilter(source, R"({"Inertia": 0.0})");
    FrameCapture capture;
    ObsScene scene;
    scene.add(source, 0, 0);

    // By the seventh picture the box has moved 48 pixels from where it started, leaving room for a
    // trail behind it.
    const std::size_t trailFrame = 6;
    const ShownPicture before = waitForPictures(source, trailFrame + 1)[trailFrame];
    const auto trailed = capture.frameAt(before.frameTime);
    ASSERT_TRUE(trailed);
    EXPECT_GT(largestDifference(input[before.picture], crop(trailed->pixels, {0, 0, 96, 64})), 64)
        << "the effect drew no trail";

    // At Mix 0 with Inertia 0 the effect gives back its input.
    obs_data_t* settings = obs_data_create_from_json(R"({"Inertia": 0.0, "Mix": 0.0})");
    obs_source_update(filter, settings);
    obs_data_release(settings);
    // Counted after the update, so that the entry at this index was drawn with the new settings.
    // With 9 entries so far, the wait is for 10 and the entry taken is index 9; an earlier one
    // could still show the old settings.
    const std::size_t next = shownPictures(source).size();
    const ShownPicture after = waitForPictures(source, next + 1)[next];
    const auto untouched = capture.frameAt(after.frameTime);
    ASSERT_TRUE(untouched);
    EXPECT_LE(largestDifference(input[after.picture], crop(untouched->pixels, {0, 0, 96, 64})),
              kTolerance);

    removeFilter(source, filter);
    obs_source_release(source);
}

// A source drawn after the filter in the same scene, scaled (so sampled with filtering) and
// through OBS's cached GL state, comes out exactly as in the same scene without the filter.
TEST(ObsFilterTest, LeavesOBSDrawingTheNextSourceAsWithoutIt) {
    testfiles::TempFolder folder;
    Clip keyed = keyedClip(folder / "keyed.mov", 96, 64, "18x30");
    keyed.loop = true;
    // A single opaque picture, so it looks the same at whatever frame it is captured. Red rises by
    // 5 a column up to 235 and green by 7 a row up to 217, which makes a shift or a change of
    // filtering show, and the constant blue leaves no pixel black.
    Clip gradient{48, 32, {Picture(48 * 32 * 4)}, true};
    for (std::size_t i = 0; i < gradient.pictures[0].size(); i += 4) {
        const auto pixel = i / 4;
        gradient.pictures[0][i] = static_cast<std::uint8_t>(pixel % 48 * 5);
        gradient.pictures[0][i + 1] = static_cast<std::uint8_t>(pixel / 48 * 7);
        gradient.pictures[0][i + 2] = 90;
        gradient.pictures[0][i + 3] = 255;
    }
    // The gradient's place on the canvas: 48x32 scaled by 1.5 is 72x48. It begins at x=100, right
    // of the 96 pixels of the first source, so the trail cannot reach into the compared region.
    const Region next{100, 8, 72, 48};

    // Builds sources, capture and scene afresh on each call, so that the two runs differ in
    // nothing but the filter. The picture stays empty if no output frame has the wanted time.
    const auto nextSourceAfter = [&](bool filtered) {
        obs_source_t* first = createClipSource("keyed", keyed);
        obs_source_t* second = createClipSource("gradient", gradient);
        obs_source_t* filter =
            filtered ? addPulsetrailFilter(first, R"({"Debris": 1.0, "Material": "Sparks"})")
                     : nullptr;
        FrameCapture capture;
        Picture drawn;
        {
            ObsScene scene;
            scene.add(first, 0, 0);
            scene.add(second, static_cast<float>(next.x), static_cast<float>(next.y), 1.5f);
            const ShownPicture late = waitForPictures(second, 6)[5];
            const auto frame = capture.frameAt(late.frameTime);
            if (frame) drawn = crop(frame->pixels, next);
        }
        if (filter) removeFilter(first, filter);
        obs_source_release(first);
        obs_source_release(second);
        return drawn;
    };
    const Picture without = nextSourceAfter(false);
    const Picture with = nextSourceAfter(true);
    ASSERT_FALSE(without.empty());
    // Shows that the gradient really fills its region; two equally black regions would otherwise
    // pass the comparison below.
    EXPECT_EQ(coveredPixels(without), 72 * 48);
    // No tolerance here: any GL state left changed could alter the sampling or blending by a
    // single step. A missing filtered picture fails as well, because pictures of different sizes
    // count as 256 apart.
    EXPECT_EQ(largestDifference(without, with), 0);
}

TEST(ObsFilterTest, TwoFilteredSourcesOfDifferentSizesInOneScene) {
    testfiles::TempFolder folder;
    const Clip large = keyedClip(folder / "large.mov", 96, 64, "18x30");
    const Clip small = keyedClip(folder / "small.mov", 80, 48, "12x20");
    obs_source_t* sources[] = {createClipSource("large", large), createClipSource("small", small)};
    obs_source_t* filters[] = {addPulsetrailFilter(sources[0]), addPulsetrailFilter(sources[1])};
    // Both regions fit the 192x128 canvas, the second ending at 184 and 120, and they do not
    // overlap. That lets the covered pixels of the two be added up below without counting any
    // twice.
    const Region regions[] = {{0, 0, 96, 64}, {104, 72, 80, 48}};
    const Clip* clips[] = {&large, &small};
    FrameCapture capture;
    {
        ObsScene scene;
        scene.add(sources[0], 0, 0);
        scene.add(sources[1], static_cast<float>(regions[1].x), static_cast<float>(regions[1].y));
        waitForPictures(sources[0], kClipFrames);
        waitForPictures(sources[1], kClipFrames);
        for (int i = 0; i < 2; ++i) {
            // The eighth entry is the clip's last picture, where the trail has had the whole clip
            // to build up. Each source is looked up at its own frame time, as the two may have
            // reached that picture in different frames.
            const ShownPicture last = shownPictures(sources[i])[kClipFrames - 1];
            const auto frame = capture.frameAt(last.frameTime);
            ASSERT_TRUE(frame);
            const Picture drawn = crop(frame->pixels, regions[i]);
            const Picture& shownInput = clips[i]->pictures[last.picture];
            // The trail covers more than the box does.
            EXPECT_GT(coveredPixels(drawn), coveredPixels(shownInput) * 3 / 2) << "source " << i;
            // Covered pixels of the whole canvas have to equal the sum of the two regions, so one
            // stray pixel of either filter outside its source fails.
            EXPECT_EQ(coveredPixels(frame->pixels),
                      coveredPixels(crop(frame->pixels, regions[0])) +
                          coveredPixels(crop(frame->pixels, regions[1])))
                << "drawn outside the sources";
        }
    }
    for (int i = 0; i < 2; ++i) {
        removeFilter(sources[i], filters[i]);
        obs_source_release(sources[i]);
    }
}

// Counts the GL names alive in OBS's context. OBS destroys sources later, on a queue, so without
// the wait the names of filters just removed would still be counted. Loading the entry points and
// counting both need the context that obs_enter_graphics makes current.
hosttest::LiveGLNames liveNamesInOBS() {
    obs_wait_for_destroy_queue();
    obs_enter_graphics();
    EXPECT_TRUE(platform::loadGLEntryPoints());
    const hosttest::LiveGLNames names = hosttest::LiveGLNames::count();
    obs_leave_graphics();
    return names;
}

// The source and scene stay up throughout and only the filter comes and goes, so a rise in the
// count points to the filter.
TEST(ObsFilterTest, AddingAndRemovingTheFilterFiftyTimesLeavesGLNamesFlat) {
    testfiles::TempFolder folder;
    Clip clip = keyedClip(folder / "keyed.mov", 96, 64, "18x30");
    clip.loop = true;
    obs_source_t* source = createClipSource("keyed", clip);
    ObsScene scene;
    scene.add(source, 0, 0);
    const auto cycle = [&] {
        obs_source_t* filter =
            addPulsetrailFilter(source, R"({"Debris": 1.0, "Material": "Sparks"})");
        // Two frames through the filter: the effect was made and drew.
        waitForPictures(source, shownPictures(source).size() + 2);
        removeFilter(source, filter);
    };
    // The first five rounds let whatever is made once and kept come into being before the baseline
    // is taken. The other 45 have to add nothing: one name left behind by each filter would show
    // as 45 more.
    for (int i = 0; i < 5; ++i) cycle();
    const hosttest::LiveGLNames settled = liveNamesInOBS();
    for (int i = 5; i < 50; ++i) cycle();
    EXPECT_EQ(liveNamesInOBS(), settled);
    // The scene outlives this release and holds its own reference until it is destroyed at the end
    // of the test.
    obs_source_release(source);
}

// The filter on an asynchronous source (OBS's media source, as a webcam's frames arrive) and on a
// whole scene: the trail covers more than the moving box ever does.
struct PlacementCase {
    const char* name;
    // True filters OBS's media source playing the clip's file, false filters a scene that contains
    // the clip source.
    bool mediaSource;
};

class ObsFilterPlacementTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(ObsFilterPlacementTest, DrawsTrails) {
    testfiles::TempFolder folder;
    const std::string clipPath = folder / "keyed.mov";
    Clip clip = keyedClip(clipPath, 96, 64, "18x30");
    clip.loop = true;
    // The largest box in any picture sets the limit, because the media source does not tell which
    // picture it is showing. A whole 18x30 box is 540 pixels, so a frame needs more than 810 to
    // count as having a trail.
    int boxPixels = 0;
    for (const Picture& picture : clip.pictures)
        boxPixels = std::max(boxPixels, coveredPixels(picture));

    obs_source_t* filtered = nullptr;
    obs_source_t* inner = nullptr;
    if (GetParam().mediaSource) {
        obs_data_t* settings = obs_data_create();
        obs_data_set_bool(settings, "is_local_file", true);
        obs_data_set_string(settings, "local_file", clipPath.c_str());
        obs_data_set_bool(settings, "looping", true);
        filtered = obs_source_create_private("ffmpeg_source", "media", settings);
        obs_data_release(settings);
    } else {
        inner = createClipSource("keyed", clip);
        // obs_scene_get_source adds no reference, so `filtered` carries the one from creating the
        // scene, and releasing it at the end releases the scene. The inner source keeps a separate
        // reference that is released after it.
        filtered = obs_scene_get_source(obs_scene_create_private("inner scene"));
        obs_sceneitem_t* item = obs_scene_add(obs_scene_from_source(filtered), inner);
        ASSERT_NE(item, nullptr);
    }
    obs_source_t* filter = addPulsetrailFilter(filtered);
    FrameCapture capture;
    {
        ObsScene scene;
        scene.add(filtered, 0, 0);
        // Looks through the frames captured so far on each try, since playback may start late and
        // one frame with a trail is enough.
        ASSERT_TRUE(waitUntil([&] {
            for (const OutputFrame& frame : capture.frames())
                if (coveredPixels(frame.pixels) > boxPixels * 3 / 2) return true;
            return false;
        })) << "no frame showed a trail";
    }
    removeFilter(filtered, filter);
    obs_source_release(filtered);
    if (inner) obs_source_release(inner);
}

INSTANTIATE_TEST_SUITE_P(Placements, ObsFilterPlacementTest,
                         ::testing::Values(PlacementCase{"media_source", true},
                                           PlacementCase{"scene", false}),
                         [](const auto& row) { return std::string(row.param.name); });

// Asks OBS by the filter's id, without creating a filter, and holds the answers against the tests'
// own parameter table.
TEST(ObsFilterTest, PropertiesAndDefaultsFollowThePluginsParameters) {
    obs_properties_t* properties = obs_get_source_properties("pulsetrail_filter");
    obs_data_t* defaults = obs_get_source_defaults("pulsetrail_filter");
    ASSERT_NE(properties, nullptr);
    for (const testparams::ExpectedParameter& expected : testparams::pulsetrailParameters()) {
        SCOPED_TRACE(expected.name);
        obs_property_t* property = obs_properties_get(properties, expected.name.c_str());
        ASSERT_NE(property, nullptr);
        EXPECT_EQ(obs_property_description(property), expected.displayName);
        EXPECT_STRNE(obs_property_long_description(property), "");
        if (expected.kind == testparams::Kind::Option) {
            ASSERT_EQ(obs_property_get_type(property), OBS_PROPERTY_LIST);
            ASSERT_EQ(obs_property_list_item_count(property), expected.options.size());
            // The order of the labels counts as well as their text: the table gives an option's
            // default as an index into this list, while OBS's default is the label itself.
            for (std::size_t i = 0; i < expected.options.size(); ++i)
                EXPECT_EQ(obs_property_list_item_string(property, i), expected.options[i]);
            EXPECT_EQ(obs_data_get_string(defaults, expected.name.c_str()),
                      expected.options[static_cast<std::size_t>(expected.defaultValue)]);
        } else {
            ASSERT_EQ(obs_property_get_type(property), OBS_PROPERTY_FLOAT);
            // OBS holds doubles and the table floats, so values are narrowed first; a limit such
            // as 0.1 would otherwise differ in its last digits.
            EXPECT_FLOAT_EQ(static_cast<float>(obs_property_float_min(property)), expected.minimum);
            EXPECT_FLOAT_EQ(static_cast<float>(obs_property_float_max(property)), expected.maximum);
            EXPECT_FLOAT_EQ(
                static_cast<float>(obs_data_get_double(defaults, expected.name.c_str())),
                expected.defaultValue);
        }
    }
    // BPM is looked up by name, with its default written out here instead of taken from the table.
    EXPECT_NE(obs_properties_get(properties, "BPM"), nullptr);
    EXPECT_EQ(obs_data_get_double(defaults, "BPM"), 120.0);
    obs_data_release(defaults);
    obs_properties_destroy(properties);
}

// A scene collection keeps the filter's settings in the parameters' own units and labels.
TEST(ObsFilterTest, SavedSettingsLoadBackTheSame) {
    obs_source_t* filter = obs_source_create_private("pulsetrail_filter", "Pulsetrail", nullptr);
    obs_data_t* chosen = obs_data_create_from_json(
        R"({"Decay": 0.5, "Interval": 7.0, "Material": "Leaf Paper", "BPM": 128.0})");
    obs_source_update(filter, chosen);
    obs_data_t* saved = obs_save_source(filter);
    obs_source_release(filter);
    // Goes through JSON text, as a scene collection on disk does, so that nothing can reach the
    // loaded filter except what was written out.
    obs_data_t* reread = obs_data_create_from_json(obs_data_get_json(saved));
    obs_source_t* loaded = obs_load_private_source(reread);
    ASSERT_NE(loaded, nullptr);
    obs_data_t* settings = obs_source_get_settings(loaded);
    // The numbers chosen are exact in binary, so they can be compared without a tolerance after
    // the trip through text.
    EXPECT_EQ(obs_data_get_double(settings, "Decay"), 0.5);
    EXPECT_EQ(obs_data_get_double(settings, "Interval"), 7.0);
    EXPECT_STREQ(obs_data_get_string(settings, "Material"), "Leaf Paper");
    EXPECT_EQ(obs_data_get_double(settings, "BPM"), 128.0);
    obs_data_release(settings);
    obs_source_release(loaded);
    obs_data_release(reread);
    obs_data_release(saved);
    obs_data_release(chosen);
}

}  // namespace

}  // namespace obstest
