// The pass timer's report and the performance log on a real context, with the steady clock
// driven by the test.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "pipeline/PassTimer.h"
#include "pipeline/PerfLog.h"
#include "runner/host/EglContext.h"
#include "tests/TempFolder.h"
#include "tests/gl/GLTestFixture.h"

namespace gltest {
namespace {

std::vector<std::string> linesOf(std::FILE* file) {
    std::fflush(file);
    std::rewind(file);
    std::vector<std::string> lines;
    char line[512];
    while (std::fgets(line, sizeof line, file) != nullptr) lines.emplace_back(line);
    return lines;
}

std::vector<std::string> linesOf(const std::string& path) {
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line + "\n");
    return lines;
}

GLint runningTimerQuery() {
    GLint running = -1;
    glGetQueryiv(GL_TIME_ELAPSED, GL_CURRENT_QUERY, &running);
    return running;
}

using PassDiagnosticsTimerTest = GLTest;

TEST_F(PassDiagnosticsTimerTest, PrintsTheSectionAveragesOnEveryThirtiethFrame) {
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    pipeline::PassTimer timer(true, out);
    const std::regex format(
        "passes ms: stab \\d+\\.\\d{3} fields \\d+\\.\\d{3} hist "
        "\\d+\\.\\d{3} pre \\d+\\.\\d{3} "
        "state \\d+\\.\\d{3} main \\d+\\.\\d{3} blit \\d+\\.\\d{3} debris \\d+\\.\\d{3}\n");
    for (int frame = 1; frame <= 60; ++frame) {
        for (int section = 0; section < pipeline::kPassSections; ++section)
            timer.Begin(static_cast<pipeline::PassSection>(section));
        timer.Report();
        ASSERT_EQ(runningTimerQuery(), 0) << "frame " << frame;
        const size_t expectedLines = frame < 30 ? 0u : frame < 60 ? 1u : 2u;
        EXPECT_EQ(linesOf(out).size(), expectedLines) << "frame " << frame;
    }
    for (const std::string& line : linesOf(out))
        EXPECT_TRUE(std::regex_match(line, format)) << line;
    std::fclose(out);
    expectNoGLError("after the reports");
}

TEST_F(PassDiagnosticsTimerTest, SwitchedOffItStartsNoQueryAndPrintsNothing) {
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    pipeline::PassTimer timer(false, out);
    for (int frame = 0; frame < 30; ++frame) {
        timer.Begin(pipeline::PassSection::Main);
        EXPECT_EQ(runningTimerQuery(), 0);
        timer.Report();
    }
    EXPECT_TRUE(linesOf(out).empty());
    std::fclose(out);
}

// The "main" average of a pass timer line.
double mainAverage(const std::string& line) {
    std::smatch match;
    if (!std::regex_search(line, match, std::regex("main (\\d+\\.\\d+)"))) return -1.0;
    return std::stod(match[1]);
}

TEST_F(PassDiagnosticsTimerTest, AContextMadeUnderTheKeyOfOneCleanedUpGetsQueriesOfItsOwn) {
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    // The timer sees every context under one key, as when a host's new context takes the address
    // of one it destroyed.
    const int key = 0;
    pipeline::PassTimer timer(true, out,
                              [&key] { return static_cast<platform::ContextKey>(&key); });
    // Thirty frames, each with a clear of a big target in the "main" section.
    const auto thirtyFrames = [&timer] {
        Target big(1024, 1024);
        glBindFramebuffer(GL_FRAMEBUFFER, big.framebuffer());
        for (int frame = 0; frame < 30; ++frame) {
            for (int section = 0; section < pipeline::kPassSections; ++section) {
                timer.Begin(static_cast<pipeline::PassSection>(section));
                if (section == static_cast<int>(pipeline::PassSection::Main))
                    glClear(GL_COLOR_BUFFER_BIT);
            }
            timer.Report();
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    };
    // On a thread of its own, as a host's render thread, so that the test's context stays.
    std::thread([&] {
        {
            runner::EglContext first;
            ASSERT_TRUE(first.create()) << first.error();
            thirtyFrames();
            timer.ReleaseContext();  // the instance is cleaned up; then its context goes
        }
        runner::EglContext second;
        ASSERT_TRUE(second.create()) << second.error();
        thirtyFrames();
        expectNoGLError("in the second context");
        timer.ReleaseContext();
    }).join();
    const std::vector<std::string> lines = linesOf(out);
    ASSERT_EQ(lines.size(), 2u);
    for (const std::string& line : lines) EXPECT_GT(mainAverage(line), 0.0) << line;
    std::fclose(out);
}

class PassDiagnosticsPerfLogTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        ASSERT_TRUE(temp_.ready());
        folder_ = temp_ / "home/Documents/ZavFX/";
    }
    void TearDown() override {
        if (log_) log_->Release();
        GLTest::TearDown();
    }

    // A log whose switch reads HOME (the temporary folder's "home", unless there is to be no
    // candidate folder at all) and, when asked, FX_PERF.
    pipeline::PerfLog& start(bool perfVariable, bool withHome = true) {
        const std::string home = temp_ / "home";
        switch_.emplace(
            [home, perfVariable, withHome](const char* name) -> std::optional<std::string> {
                if (withHome && std::string(name) == "HOME") return home;
                if (perfVariable && std::string(name) == "FX_PERF") return "";
                return std::nullopt;
            });
        return log_.emplace(*switch_);
    }
    // Frames every 0.1 s up to `until` seconds, each taking 2 ms of CPU time. The scan a frame
    // asks for finishes before the next frame, which follows it.
    void runUntil(double until) {
        for (; frame_ * 0.1 < until - 1e-9; ++frame_) {
            const double now = frame_ * 0.1;
            log_->FrameStart(now);
            switch_->WaitUntilIdle();
            log_->FrameEnd(now + 0.002, {1920, 1080}, 1.0f);
        }
    }

    testfiles::TempFolder temp_;
    std::string folder_;  // the first candidate

private:
    std::optional<pipeline::PerfSwitch> switch_;
    std::optional<pipeline::PerfLog> log_;
    int frame_ = 0;
};

TEST_F(PassDiagnosticsPerfLogTest, PerfOnSwitchesTheLogOnWithinACheckAndItsRemovalOff) {
    std::filesystem::create_directories(folder_);
    const pipeline::PerfLog& log = start(false);
    const std::string logFile = folder_ + "perf.log";

    runUntil(6.0);
    EXPECT_FALSE(log.IsOn());
    testfiles::touch(folder_ + "perf_on");
    runUntil(9.0);  // one check interval
    EXPECT_TRUE(log.IsOn());
    EXPECT_EQ(log.Folder(), folder_);
    EXPECT_FALSE(std::filesystem::exists(logFile));

    runUntil(11.5);  // the window of 5 s from 6 s is over
    const std::vector<std::string> lines = linesOf(logFile);
    ASSERT_EQ(lines.size(), 1u);
    // The test binary registers its plugin as "Probe"; every frame took 2 ms of CPU time.
    const std::regex format(
        "\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}  Probe {11}   1920x1080  scale 100%  +"
        "\\d+\\.\\d fps  gpu +(-1\\.00|\\d+\\.\\d{2}) ms \\(max +\\d+\\.\\d{2}\\)  cpu  2\\.00 ms "
        "\\(max  2\\.00\\)\n");
    EXPECT_TRUE(std::regex_match(lines[0], format)) << lines[0];

    std::filesystem::remove(folder_ + "perf_on");
    runUntil(14.5);
    EXPECT_FALSE(log.IsOn());
    runUntil(30.0);
    EXPECT_EQ(linesOf(logFile).size(), 1u);
}

TEST_F(PassDiagnosticsPerfLogTest, ALogWhoseFolderIsMissingLosesItsLineAndMakesNoFolder) {
    const pipeline::PerfLog& log = start(true);
    runUntil(12.0);
    EXPECT_TRUE(log.IsOn());
    EXPECT_EQ(log.Folder(), folder_);
    EXPECT_FALSE(std::filesystem::exists(temp_ / "home"));
    expectNoGLError("after the frames");
}

TEST_F(PassDiagnosticsPerfLogTest, WithoutACandidateFolderNothingIsWritten) {
    // The host's working directory, where the bare file name would land.
    const std::filesystem::path hostDirectory = std::filesystem::current_path();
    std::filesystem::create_directories(temp_ / "host");
    std::filesystem::current_path(temp_ / "host");
    const pipeline::PerfLog& log = start(true, false);
    runUntil(12.0);
    std::filesystem::current_path(hostDirectory);
    EXPECT_FALSE(log.IsOn());
    EXPECT_TRUE(std::filesystem::is_empty(temp_ / "host"));
    expectNoGLError("after the frames");
}

}  // namespace
}  // namespace gltest
