// The performance log's pieces that need no GL: the line it writes, the folders it looks in and
// the switch that follows FX_PERF and "perf_on" files.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "pipeline/PerfLogFolders.h"
#include "pipeline/PerfSwitch.h"
#include "pipeline/PerfWindow.h"
#include "tests/TempFolder.h"

namespace pipeline {
namespace {

using Variables = std::map<std::string, std::string>;

// The map is moved into the returned lambda, so the lookup stays valid after the caller's
// variables are gone. A variable set to an empty string is found and returned as such, distinct
// from nullopt for one that is not set.
platform::EnvironmentLookup environmentOf(Variables variables) {
    return [variables = std::move(variables)](const char* name) -> std::optional<std::string> {
        const auto found = variables.find(name);
        if (found == variables.end()) return std::nullopt;
        return found->second;
    };
}

// Times print as mean and maximum: CPU samples of 2 and 4 ms give 3.00 and 4.00. The rate counts
// CPU samples over the window's seconds: two in 2 s give 1.0 fps, and the single one in a window
// of no time, taken as 0.001 s, gives 1000.0 although that window has two GPU samples.
TEST(PerfLogLineTest, ColumnsFollowTheLogFormat) {
    PerfWindow noGpuTime;
    noGpuTime.AddCpuTime(2.0);
    noGpuTime.AddCpuTime(4.0);
    PerfWindow withGpuTime;
    withGpuTime.AddGpuTime(1.5);
    withGpuTime.AddGpuTime(2.5);
    withGpuTime.AddCpuTime(10.0);
    const struct {
        const char* name;
        Size viewport;
        float scale;
        // A reference, so both windows have to be declared before the table and outlive it.
        const PerfWindow& window;
        double seconds;
        const char* line;
    } cases[] = {
        // The height is left-aligned in five columns; no GPU sample prints -1.00.
        {"Zav Pulsetrail",
         {1920, 1080},
         1.0f,
         noGpuTime,
         1.0,
         "2024-05-06 07:08:09  Zav Pulsetrail     1920x1080  scale 100%    2.0 fps  gpu  -1.00 ms "
         "(max   0.00)  cpu  3.00 ms (max  4.00)\n"},
        // A name of 16 characters fills its column; a window of no time counts as 1 ms.
        {"ABCDEFGHIJKLMNOP",
         {1280, 720},
         0.5f,
         withGpuTime,
         0.0,
         "2024-05-06 07:08:09  ABCDEFGHIJKLMNOP   1280x720   scale  50%  1000.0 fps  gpu   2.00 ms "
         "(max   2.50)  cpu 10.00 ms (max 10.00)\n"},
        {"",
         {64, 32},
         0.75f,
         noGpuTime,
         2.0,
         "2024-05-06 07:08:09                       64x32    scale  75%    1.0 fps  gpu  -1.00 ms "
         "(max   0.00)  cpu  3.00 ms (max  4.00)\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            perfLogLine("2024-05-06 07:08:09", c.name, c.viewport, c.scale, c.window, c.seconds),
            c.line);
}

// XDG_DOCUMENTS_DIR is taken as the documents folder itself and displaces HOME, which otherwise
// gets "/Documents" appended. OneDrive, USERPROFILE and PUBLIC follow in that order, each with
// "/Documents". Every result ends in a slash, so a file name can be appended directly.
TEST(PerfLogFoldersTest, CandidatesFollowTheDocumentsFolderInAFixedOrder) {
    const struct {
        const char* what;
        Variables variables;
        std::vector<std::string> folders;
    } cases[] = {
        {"home only", {{"HOME", "/home/ada"}}, {"/home/ada/Documents/ZavFX/"}},
        {"every source",
         {{"HOME", "/home/ada"},
          {"XDG_DOCUMENTS_DIR", "/data/docs"},
          {"OneDrive", "/cloud"},
          {"USERPROFILE", "/profile"},
          {"PUBLIC", "/public"}},
         {"/data/docs/ZavFX/", "/cloud/Documents/ZavFX/", "/profile/Documents/ZavFX/",
          "/public/Documents/ZavFX/"}},
        {"empty values add nothing",
         {{"XDG_DOCUMENTS_DIR", ""}, {"HOME", ""}, {"OneDrive", ""}, {"PUBLIC", "/public"}},
         {"/public/Documents/ZavFX/"}},
        {"no source", {}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(perfLogFolders(environmentOf(c.variables)), c.folders) << c.what;
}

class PerfLogSwitchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running without a usable folder.
        ASSERT_TRUE(temp_.ready());
        // These are only paths; each test makes the folders it wants to exist.
        first_ = temp_ / "home/Documents/ZavFX/";
        second_ = temp_ / "profile/Documents/ZavFX/";
    }
    Variables variables(bool perfVariable) const {
        Variables result = {{"HOME", temp_ / "home"}, {"USERPROFILE", temp_ / "profile"}};
        // Set but empty on purpose: the presence of FX_PERF is what switches the log on, not its
        // value.
        if (perfVariable) result["FX_PERF"] = "";
        return result;
    }

    testfiles::TempFolder temp_;
    std::string first_, second_;  // the candidate folders
};

// The switch's state after a check at `now` and the scan it asked for, if any.
PerfSwitch::State checkAndSettle(PerfSwitch& perfSwitch, double now) {
    // The first check may start a scan, whose result is there only once the switch is idle, so a
    // second check at the same time picks it up.
    std::uint64_t seen = 0;
    perfSwitch.Check(now, seen);
    perfSwitch.WaitUntilIdle();
    // Check reports a state only if it is newer than `seen`. Back at 0, the current state is
    // returned even when no scan was due, as at 2.9 s in the test of the scan times.
    seen = 0;
    return perfSwitch.Check(now, seen).value_or(PerfSwitch::State{});
}

TEST_F(PerfLogSwitchTest, FxPerfOrAPerfOnFileSwitchesTheLogOnAndChoosesItsFolder) {
    const struct {
        const char* what;
        bool perfVariable;
        std::vector<std::string> perfOnIn;
        bool enabled;
        std::string folder;
    } cases[] = {
        {"neither", false, {}, false, ""},
        {"FX_PERF alone: the first candidate", true, {}, true, first_},
        {"perf_on in the second candidate", false, {"profile"}, true, second_},
        {"perf_on in both: the first", true, {"home", "profile"}, true, first_},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes what the case before left, or its perf_on would switch this one on and the check
        // that home was not created would mean nothing.
        std::filesystem::remove_all(temp_ / "home");
        std::filesystem::remove_all(temp_ / "profile");
        for (const std::string& where : c.perfOnIn) {
            std::filesystem::create_directories(temp_ / (where + "/Documents/ZavFX"));
            testfiles::touch(temp_ / (where + "/Documents/ZavFX/perf_on"));
        }
        PerfSwitch perfSwitch(environmentOf(variables(c.perfVariable)));
        perfSwitch.Attach();
        const PerfSwitch::State state = checkAndSettle(perfSwitch, 0.0);
        perfSwitch.Detach();
        EXPECT_EQ(state.enabled, c.enabled);
        EXPECT_EQ(state.folder, c.folder);
        // Home may exist only where this case made it for its perf_on file; anywhere else the
        // switch itself would have created it.
        const bool homeMade =
            std::find(c.perfOnIn.begin(), c.perfOnIn.end(), "home") != c.perfOnIn.end();
        EXPECT_EQ(std::filesystem::exists(temp_ / "home"), homeMade)
            << "the folders are looked in, never made";
    }
}

TEST_F(PerfLogSwitchTest, ScansAgainEveryThreeSecondsAndWhenTheClockJumpsBack) {
    std::filesystem::create_directories(first_);
    const std::string perfOn = first_ + "perf_on";
    PerfSwitch perfSwitch(environmentOf(variables(false)));
    perfSwitch.Attach();
    const struct {
        double now;
        bool perfOnExists;
        bool enabled;
    } checks[] = {
        {0.0, false, false}, {2.9, true, false},  {3.0, true, true},    {5.9, false, true},
        {6.0, false, false}, {100.0, true, true}, {50.0, false, false},  // 10 s back: scanned
    };
    for (const auto& c : checks) {
        if (c.perfOnExists) {
            testfiles::touch(perfOn);
        } else {
            // Removing a file that is not there is no error, so the first row needs no special
            // case.
            std::filesystem::remove(perfOn);
        }
        EXPECT_EQ(checkAndSettle(perfSwitch, c.now).enabled, c.enabled) << "at " << c.now;
    }
    perfSwitch.Detach();
}

TEST_F(PerfLogSwitchTest, ACheckNeverWaitsForAFolderThatAnswersSlowly) {
    // A probe that holds until the test lets it go, as a network share or a cloud placeholder
    // may. A check that waited for it would never get to let it go: the probe then gives up
    // rather than hang the test, and says so.
    std::promise<void> entered, letGo;
    // The probe may run for more than one path; once the gate is opened it stays open for every
    // later call.
    const std::shared_future<void> gate = letGo.get_future().share();
    // A second set_value on the same promise would throw, so only the first probe call reports in.
    std::once_flag enteredOnce;
    // Atomic because the probe writes it during the scan while the test's own thread reads it.
    std::atomic<bool> gaveUp{false};
    const std::string perfOn = first_ + "perf_on";
    // The probe replaces the look at the disk, so first_ is never created here. It captures locals
    // by reference; they are declared before the switch and so outlive it.
    PerfSwitch perfSwitch(environmentOf(variables(false)), [&](const std::string& path) {
        std::call_once(enteredOnce, [&] { entered.set_value(); });
        if (gate.wait_for(std::chrono::seconds(30)) != std::future_status::ready) gaveUp = true;
        return path == perfOn;
    });
    perfSwitch.Attach();
    std::uint64_t seen = 0;
    EXPECT_FALSE(perfSwitch.Check(0.0, seen)) << "no scan has finished yet";
    // Makes sure the scan really is inside the probe; without this the next checks could pass just
    // because it had not begun.
    entered.get_future().wait();
    // The scan is in the probe, which holds: checks go on returning, with nothing new.
    EXPECT_FALSE(perfSwitch.Check(0.5, seen));
    // More than three seconds after the first check, so another scan would be due while the first
    // still holds; this check has to return at once too.
    EXPECT_FALSE(perfSwitch.Check(3.5, seen));
    // Has to come before WaitUntilIdle, which would otherwise sit until the probe gives up after
    // 30 seconds.
    letGo.set_value();
    perfSwitch.WaitUntilIdle();
    // `seen` is carried on from the earlier checks, none of which delivered a state, so the
    // finished scan counts as new.
    const std::optional<PerfSwitch::State> state = perfSwitch.Check(4.0, seen);
    perfSwitch.Detach();
    EXPECT_FALSE(gaveUp) << "a check waited for the file system";
    ASSERT_TRUE(state);
    EXPECT_TRUE(state->enabled);
    EXPECT_EQ(state->folder, first_);
}

}  // namespace
}  // namespace pipeline
