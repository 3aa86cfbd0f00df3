// What the renderer program leaves on disk: nothing on an interrupt or a crash, never a replaced
// input, other files replaced only when asked, and video outputs with the input's sound and the
// tags players need. Clips are made with FFmpeg's own test sources.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <thread>

#include "../TempFolder.h"
#include "MediaProbe.h"
#include "RenderRun.h"

extern char** environ;

namespace hosttest {
namespace {

// The renderer's standard error less its hint about an opaque input, which every clip made here
// draws.
std::string withoutOpaqueHint(const std::string& errors) {
    const std::string hint = "pulsetrail_render: warning: the input is opaque everywhere";
    if (!errors.starts_with(hint)) return errors;
    const std::size_t end = errors.find('\n');
    return end == std::string::npos ? "" : errors.substr(end + 1);
}

// pulsetrail_render --quiet with the given arguments, running beside the test.
class RenderProcess {
public:
    RenderProcess(const std::vector<std::string>& arguments, const std::string& errorsPath,
                  const std::string& folder = "") {
        std::vector<std::string> texts = {PULSETRAIL_RENDER_PATH, "--quiet"};
        texts.insert(texts.end(), arguments.begin(), arguments.end());
        std::vector<std::string> environment = {"EGL_PLATFORM=surfaceless"};
        // The child's exit leaves small allocations of the driver and codec libraries; leaks of
        // our own code are checked in this process.
        const char* sanitiser = std::getenv("ASAN_OPTIONS");
        environment.push_back(std::string("ASAN_OPTIONS=") + (sanitiser ? sanitiser : "") +
                              ":detect_leaks=0");
        for (char** entry = environ; *entry; ++entry)
            if (!std::string(*entry).starts_with("ASAN_OPTIONS=")) environment.emplace_back(*entry);
        std::vector<char*> argv, envp;
        for (std::string& text : texts) argv.push_back(text.data());
        for (std::string& text : environment) envp.push_back(text.data());
        argv.push_back(nullptr);
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorsPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~RenderProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            wait();
        }
    }
    RenderProcess(const RenderProcess&) = delete;
    RenderProcess& operator=(const RenderProcess&) = delete;

    bool started() const { return pid_ > 0; }
    void send(int signal) const { kill(pid_, signal); }
    // The wait status.
    int wait() {
        int status = -1;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return status;
    }

private:
    pid_t pid_ = -1;
};

std::string contents(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// Every name under `folder`, hidden ones too, relative and sorted.
std::vector<std::string> everything(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        names.push_back(std::filesystem::relative(entry.path(), folder).string());
    std::sort(names.begin(), names.end());
    return names;
}

bool hasHiddenEntry(const std::string& folder) {
    for (const std::string& name : everything(folder))
        if (name.find("/.") != std::string::npos || name.starts_with(".")) return true;
    return false;
}

struct Finished {
    int status = -1;
    std::string errors;
};

class RenderOutputTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder_.ready()); }

    // Renders to the end; the exit status, -1 when ended by a signal.
    Finished render(const std::vector<std::string>& arguments,
                    const std::string& workingFolder = "") {
        const std::string errorsPath = folder_ / "stderr.txt";
        RenderProcess process(arguments, errorsPath, workingFolder);
        const int status = process.wait();
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, contents(errorsPath)};
    }

    // A clip of FFmpeg's test picture and a 440 Hz tone, 64x36 at 24 fps; `codecs` are
    // ffmpeg's output options.
    std::string makeClip(const std::string& name, const std::string& codecs, double seconds = 1.0) {
        const std::string path = folder_ / name;
        const std::string length = std::to_string(seconds);
        const std::string command =
            "ffmpeg -v error -y -f lavfi -i testsrc2=size=64x36:rate=24:duration=" + length +
            " -f lavfi -i sine=frequency=440:sample_rate=48000:duration=" + length + " " + codecs +
            " " + path;
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return path;
    }

    testfiles::TempFolder folder_;
};

TEST_F(RenderOutputTest, InterruptsTerminationsAndCrashesLeaveNothing) {
    struct Case {
        int signal;
        std::string output;
    };
    const std::vector<Case> cases = {
        {SIGINT, "clip.mp4"},        {SIGTERM, "clip.mov"},        {SIGABRT, "clip.mp4"},
        {SIGINT, "made/for/frames"}, {SIGTERM, "frames/%04d.png"}, {SIGABRT, "frames/%04d.png"},
    };
    std::filesystem::create_directory(folder_ / "frames");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output + " " + strsignal(c.signal));
        RenderProcess process({"--size", "64x36", "--frames", "100000", "-o", folder_ / c.output},
                              folder_ / "stderr.txt");
        ASSERT_TRUE(process.started());
        // Signalled only once frames are being written.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!hasHiddenEntry(folder_ / "") && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_TRUE(hasHiddenEntry(folder_ / ""));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        process.send(c.signal);
        const int status = process.wait();
        if (c.signal == SIGABRT) {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT) << status;
        } else {
            ASSERT_TRUE(WIFEXITED(status)) << status;
            EXPECT_EQ(WEXITSTATUS(status), 128 + c.signal);
        }
        EXPECT_EQ(everything(folder_ / ""), (std::vector<std::string>{"frames", "stderr.txt"}));
    }
}

TEST_F(RenderOutputTest, TheInputIsNeverReplacedAndOtherFilesOnlyWithOverwrite) {
    const std::string clip = makeClip("clip.mp4", "-c:v libx264 -pix_fmt yuv420p -an", 0.25);
    const std::string original = contents(clip);
    std::filesystem::create_symlink(clip, folder_ / "symlink.mp4");
    std::filesystem::create_hard_link(clip, folder_ / "hardlink.mp4");
    std::filesystem::create_directory(folder_ / "pictures");
    ASSERT_EQ(render({"--frames", "2", "-o", folder_ / "pictures/%03d.png"}).status, 0);
    std::ofstream(folder_ / "other.mp4") << "keep me";
    struct Case {
        std::vector<std::string> arguments;
        // Empty for a render that succeeds.
        std::string message;
    };
    const std::string picture = folder_ / "pictures/%03d.png";
    const std::vector<Case> cases = {
        {{"-i", clip, "-o", clip}, "is the input"},
        {{"-i", clip, "-o", folder_ / "symlink.mp4", "-y"}, "is the input"},
        {{"-i", folder_ / "hardlink.mp4", "-o", folder_ / "./clip.mp4", "-y"}, "is the input"},
        {{"-i", picture, "-o", picture, "-y"}, "is the input"},
        {{"-i", folder_ / "pictures", "-o", folder_ / "pictures/%03d.png", "-y"}, "is the input"},
        {{"-i", clip, "-o", folder_ / "other.mp4"}, "give -y (--overwrite)"},
        {{"--frames", "1", "-o", folder_ / "pictures/%03d.png"}, "give -y (--overwrite)"},
    };
    const auto before = everything(folder_ / "");
    for (const Case& c : cases) {
        const Finished run = render(c.arguments);
        EXPECT_EQ(run.status, 1) << c.arguments[1] << " " << c.arguments[3];
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
        EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
        EXPECT_EQ(everything(folder_ / ""), before);
    }
    EXPECT_TRUE(contents(clip) == original) << "the input changed";
    EXPECT_EQ(contents(folder_ / "other.mp4"), "keep me");

    const Finished replaced = render({"-i", clip, "-o", folder_ / "other.mp4", "-y"});
    ASSERT_EQ(replaced.status, 0) << replaced.errors;
    ASSERT_EQ(probeStreams(folder_ / "other.mp4").size(), 1u);
    EXPECT_EQ(probeStreams(folder_ / "other.mp4")[0].packets, 6);
}

// A pattern output at the top of a mounted filesystem: the frames wait on that filesystem, so
// moving them in needs no move across devices. Mounting needs root; elsewhere this is skipped.
TEST_F(RenderOutputTest, PatternOutputAtTheTopOfAnotherFilesystem) {
    const std::string mountPoint = folder_ / "small";
    std::filesystem::create_directory(mountPoint);
    if (geteuid() != 0 || mount("pulsetrail-test", mountPoint.c_str(), "tmpfs", 0, "size=4m") != 0)
        GTEST_SKIP() << "no tmpfs can be mounted here";
    const Finished run =
        render({"--size", "64x36", "--frames", "3", "-o", mountPoint + "/%04d.png"});
    const auto written = everything(mountPoint);
    umount2(mountPoint.c_str(), MNT_DETACH);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(written, (std::vector<std::string>{"0001.png", "0002.png", "0003.png"}));
}

TEST_F(RenderOutputTest, VideoOutputsKeepTheInputsSoundCutToTheRenderedFrames) {
    const std::string aac = makeClip("aac.mp4", "-c:v libx264 -pix_fmt yuv420p -c:a aac -shortest");
    const std::string pcm = makeClip("pcm.mov", "-c:v png -c:a pcm_s16le -shortest");
    struct Case {
        std::string input;
        std::string output;
        std::vector<std::string> options;
        // Empty when the output has no sound.
        std::string codec;
    };
    // Twelve frames at 24 fps: half a second, wherever they start.
    const std::vector<Case> cases = {
        {aac, "copied.mp4", {"--start", "6", "--frames", "12"}, "aac"},
        {aac, "opus.webm", {"--start", "6", "--frames", "12"}, "opus"},
        {pcm, "encoded.mp4", {"--frames", "12"}, "aac"},
        {pcm, "copied.mov", {"--start", "12"}, "pcm_s16le"},
        {aac, "silent.mp4", {"--frames", "12", "--no-audio"}, ""},
        {aac, "picture.gif", {"--frames", "12"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        std::vector<std::string> arguments = {"-i", c.input, "-o", folder_ / c.output};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const Finished run = render(arguments);
        ASSERT_EQ(run.status, 0) << run.errors;
        // The clip is opaque, which the renderer points out; nothing else may be said.
        EXPECT_EQ(withoutOpaqueHint(run.errors), "");
        const auto streams = probeStreams(folder_ / c.output);
        ASSERT_EQ(streams.size(), c.codec.empty() ? 1u : 2u);
        EXPECT_TRUE(streams[0].video);
        EXPECT_NEAR(streams[0].seconds, 0.5, 0.01);
        if (c.codec.empty()) continue;
        EXPECT_EQ(streams[1].codec, c.codec);
        // Copied packets are whole (AAC's last 21 ms), so one more may show at either end.
        EXPECT_NEAR(streams[1].seconds, 0.5, 0.045);
    }
}

// A white frame and a beep at the same moment of the input stay together in the output when it
// starts later (--start) and keeps every K-th frame (--every): the sound starts with the first
// written frame, not with the first rendered one.
TEST_F(RenderOutputTest, SoundStaysWithThePicturesWithStartAndEvery) {
    // Input frame 19 of 30 at 10 fps is white, and the tone sounds from 1.9 s to 2.0 s; the sound
    // comes in packets of 10 ms.
    constexpr int kFlash = 19;
    const std::string clip = folder_ / "flash.mkv";
    ASSERT_EQ(makeFfmpegClip("color=c=black:size=32x32:rate=10:duration=3,drawbox=c=white:t=fill:"
                             "enable=eq(n\\,19)[out0];aevalsrc=if(gte(t\\,1.9)*lt(t\\,2.0)"
                             "\\,0.8*sin(6283*t)\\,0):s=48000:d=3:n=480[out1]",
                             "-c:v ffv1 -c:a pcm_s16le", clip),
              "");
    struct Case {
        int start;
        int every;
    };
    // The white frame is one of those written in each case.
    for (const Case& c : std::vector<Case>{{5, 3}, {0, 4}, {7, 1}}) {
        const std::string label = std::to_string(c.start) + " " + std::to_string(c.every);
        SCOPED_TRACE(label);
        ASSERT_EQ((kFlash - c.start + 1) % c.every, 0);
        const std::string output = folder_ / ("aligned-" + std::to_string(c.start) + "-" +
                                              std::to_string(c.every) + ".mov");
        const Finished run =
            render({"-i", clip, "-o", output, "--start", std::to_string(c.start), "--every",
                    std::to_string(c.every), "--param", "Mix=0", "--param", "Inertia=0"});
        ASSERT_EQ(run.status, 0) << run.errors;

        runner::VideoReader reader;
        ASSERT_TRUE(reader.open(output)) << reader.error();
        const auto frames = readFrames(reader);
        ASSERT_FALSE(frames.empty());
        std::optional<double> flash;
        for (const runner::SourceFrame& frame : frames)
            if (!flash && frame.pixels[(16 * 32 + 16) * 4] > 128)
                flash = *frame.seconds - *frames.front().seconds;
        ASSERT_TRUE(flash);
        EXPECT_NEAR(*flash, (kFlash - c.start + 1 - c.every) / 10.0, 1e-6);

        const std::string samples = folder_ / "aligned.raw";
        const std::string command =
            "ffmpeg -v error -y -i " + output + " -map 0:a -f s16le -ac 1 -ar 48000 " + samples;
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        const std::string sound = contents(samples);
        std::optional<double> beep;
        for (std::size_t i = 0; !beep && i + 1 < sound.size(); i += 2) {
            std::int16_t sample = 0;
            std::memcpy(&sample, &sound[i], sizeof sample);
            if (std::abs(sample) > 8000) beep = static_cast<double>(i / 2) / 48000.0;
        }
        ASSERT_TRUE(beep);
        // Within a packet of sound; a frame early or late is 100 ms.
        EXPECT_NEAR(*beep, *flash, 0.012);
    }
}

// Pure red through the effect unchanged: BT.709 makes its luma 16 + 219 * 0.2126 = 63 where
// BT.601's coefficients would make it 82.
TEST_F(RenderOutputTest, Mp4IsBt709LimitedRangeAndTaggedSo) {
    const std::string path = folder_ / "red.mov";
    const std::string command =
        "ffmpeg -v error -f lavfi -i color=c=red:size=64x36:rate=24:duration=0.25 -c:v png " + path;
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string output = folder_ / "red.mp4";
    const Finished run =
        render({"-i", path, "-o", output, "--param", "Mix=0", "--param", "Inertia=0"});
    ASSERT_EQ(run.status, 0) << run.errors;
    const auto streams = probeStreams(output);
    ASSERT_EQ(streams.size(), 1u);
    EXPECT_EQ(streams[0].colourSpace, "bt709");
    EXPECT_EQ(streams[0].colourPrimaries, "bt709");
    EXPECT_EQ(streams[0].transfer, "bt709");
    EXPECT_EQ(streams[0].colourRange, "tv");
    EXPECT_NEAR(centreLuma(output), 63, 2);
}

TEST_F(RenderOutputTest, GifKeepsTheFrameRate) {
    const std::string output = folder_ / "demo.gif";
    ASSERT_EQ(render({"--size", "64x36", "--frames", "30", "-o", output}).status, 0);
    const auto streams = probeStreams(output);
    ASSERT_EQ(streams.size(), 1u);
    EXPECT_EQ(streams[0].averageRate, "30/1");
    EXPECT_NEAR(streams[0].seconds, 1.0, 1e-9);
}

TEST_F(RenderOutputTest, MessagesNameTheirCauseAndEncodersStayQuiet) {
    const std::string badValue = folder_ / "bad-value.json";
    std::ofstream(badValue) << R"({"Mix": 0.5, "Decay": 7})";
    struct Case {
        std::vector<std::string> arguments;
        int status;
        // What standard error holds; empty for nothing at all.
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"--codec", "libx265", "-o", folder_ / "hevc.mp4"}, 0, ""},
        {{"--crf", "20", "-o", folder_ / "rate.gif"}, 0, "--crf has no effect"},
        {{"--crf", "20", "-o", folder_ / "rate.mov"}, 0, "--crf has no effect"},
        {{"--crf", "20", "-o", folder_ / "frames"}, 0, "--crf has no effect"},
        {{"--preset", badValue, "-o", folder_ / "bad.mp4"}, 1, "\"" + badValue + "\""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = {"--size", "64x36", "--frames", "2"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const Finished run = render(arguments);
        EXPECT_EQ(run.status, c.status) << run.errors;
        if (c.message.empty()) {
            EXPECT_EQ(run.errors, "");
        } else {
            EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
            EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
        }
    }
}

TEST_F(RenderOutputTest, SavingAPresetAloneRendersNothing) {
    std::filesystem::create_directory(folder_ / "work");
    const Finished run =
        render({"--param", "Mix=0.25", "--save-preset", "look.json"}, folder_ / "work");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(everything(folder_ / "work"), std::vector<std::string>{"look.json"});
    EXPECT_NE(contents(folder_ / "work/look.json").find("\"Mix\": 0.25"), std::string::npos);
}

}  // namespace
}  // namespace hosttest
