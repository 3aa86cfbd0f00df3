/*
 * Drives the plugin through a fixed series of measurements and prints a table for each. run() sets
 * up the GL context, the plugin module and the host driver, then measures start-up, whole frames
 * at every size, single passes at the first size, and the person matte. measureFrames() collects
 * its figures in frameRows_, which writeTable() later regroups into the data file, so the order of
 * these two matters. Most GL figures are paired with a copy pass, which makes runs on different
 * machines easier to compare.
 */
#include "runner/bench/Benchmark.h"

#include <cstdio>
#include <fstream>

#include "runner/bench/FrameBenchmark.h"
#include "runner/bench/GLCallCounter.h"
#include "runner/bench/GpuTimer.h"
#include "runner/bench/MachineDescription.h"
#include "runner/bench/PassBenchmark.h"
#include "runner/bench/PersonMatteCost.h"
#include "runner/bench/TextureCopyPass.h"
#include "runner/host/EglContext.h"
#include "runner/host/PluginLibrary.h"

namespace runner {

namespace {

// The name is both the printed label and the key by which writeTable() finds a configuration's
// rows, so names within frameConfigurations() have to differ.
struct FrameConfiguration {
    const char* name;
    std::vector<std::string> assignments;
};

// The configurations whose whole frames are timed, on top of the --param settings.
const std::vector<FrameConfiguration>& frameConfigurations() {
    static const std::vector<FrameConfiguration> configurations = {
        {"default settings", {}},
        {"Render_Scale 50%", {"Render_Scale=50%"}},
        {"Studio_3D 1, Motion_Mode Motion", {"Studio_3D=1", "Motion_Mode=Motion"}},
        {"Material Sparks, Debris 1", {"Material=Sparks", "Debris=1"}},
        {"Material Gas Fire, Debris 1", {"Material=Gas Fire", "Debris=1"}},
    };
    return configurations;
}

// The debris configurations whose passes are timed, on top of the --param settings: the light
// streaks and the large soft puffs.
const std::vector<FrameConfiguration>& debrisPassConfigurations() {
    static const std::vector<FrameConfiguration> configurations = {
        {"Sparks", {"Material=Sparks", "Debris=1"}},
        {"Gas Fire", {"Material=Gas Fire", "Debris=1"}},
    };
    return configurations;
}

std::string sizeText(unsigned width, unsigned height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

std::string sizeText(const OutputSize& size) {
    return sizeText(size.width, size.height);
}

pipeline::Size pipelineSize(const OutputSize& size) {
    return {static_cast<int>(size.width), static_cast<int>(size.height)};
}

std::string range(const TimingSummary& summary, int decimals) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*f-%.*f", decimals, summary.minimum, decimals,
                  summary.maximum);
    return text;
}

// The column widths repeat those of the heading in measureFrames() and have to change with them.
// The object count covers all timed frames together, and the cast keeps fractions when it is
// divided: 6 objects over 12 frames print as 0.5.
void printFrameRow(const std::string& name, const FrameMeasurement& measured, int frames) {
    const TimingComparison& timing = measured.timing;
    std::printf("  %-34s %10.1f %10.1f %15s %8.2f %8.1f %13s %9.1f\n", name.c_str(),
                timing.ms.median, timing.ms.mean, range(timing.ms, 1).c_str(),
                timing.yardstickMs.median, timing.ratio.median, range(timing.ratio, 1).c_str(),
                static_cast<double>(measured.madeWhileTimed.objects) / frames);
}

// Serves single passes and the whole-frame rows below them alike. The trailing asterisk marks a
// pass that is left out of the sum in measurePasses(), whose footnote explains it.
void printPassRow(const PassCost& cost) {
    const std::string size =
        sizeText(static_cast<unsigned>(cost.size.width), static_cast<unsigned>(cost.size.height));
    std::printf("  %-34s %-10s %10.2f %15s %8.2f %13s%s\n", cost.pass.c_str(), size.c_str(),
                cost.timing.ms.median, range(cost.timing.ms, 2).c_str(), cost.timing.ratio.median,
                range(cost.timing.ratio, 2).c_str(), cost.inFrame ? "" : "  *");
}

// The GL strings can be had only with a context current, so this is called after the context is
// created.
void printHeader(const BenchmarkOptions& options) {
    const MachineDescription machine = MachineDescription::current();
    std::printf("pulsetrail_bench, %s\n", machine.date.c_str());
    std::printf("CPU: %s (%d logical processors)\n", machine.processor.c_str(),
                machine.logicalProcessors);
    std::printf("GL_RENDERER: %s\nGL_VERSION: %s\n", machine.glRenderer.c_str(),
                machine.glVersion.c_str());
    std::printf("output");
    for (const OutputSize& size : options.sizes) std::printf(" %s", sizeText(size).c_str());
    std::printf(", %d timed frames or runs after %d warm-up frames\n", options.frames,
                options.warmup);
    for (const std::string& assignment : options.parameters)
        std::printf("every configuration: --param %s\n", assignment.c_str());
}

// Copy passes drawn by the probe that decides how passes are timed.
constexpr int kProbeCopies = 20;

// Returns the exit code, so that run() can report and leave in one statement.
int fail(const std::string& message) {
    std::fprintf(stderr, "pulsetrail_bench: %s\n", message.c_str());
    return 1;
}

}  // namespace

int Benchmark::run() {
    // Before any GL entry point is loaded, the plugin's included.
    GLCallCounter::install();
    // Declared before the library and the driver, so it is destroyed after them and the context
    // outlasts their use of GL.
    EglContext context;
    if (!context.create()) return fail("no OpenGL context: " + context.error());
    PluginLibrary library;
    if (!library.open(options_.pluginPath)) return fail(library.error());
    // The driver calls the entry point inside the loaded module, so the library has to stay open
    // for as long as the driver is used.
    HostDriver driver(library.plugMain());
    const auto plugin = driver.loadSequence();
    if (!plugin) return fail(driver.error());

    // A misspelt --param fails before anything is measured.
    bool ok = resolve(*plugin, {}).has_value();
    // From here on a failure only clears ok and skips the remaining steps, so that the plugin is
    // still de-initialised and the module closed below.
    if (ok) {
        printHeader(options_);
        // Has to come before any other instance is made: once the programs are in the process-wide
        // cache, the first instance would no longer show the cost of compiling them.
        ok = measureStartUp(driver);
        for (const OutputSize& size : options_.sizes)
            ok = ok && measureFrames(driver, *plugin, size);
        // The table needs the rows of every size, so it follows the loop. It comes before the
        // passes so that a failure there does not cost the file.
        ok = ok && writeTable() && measurePasses(*plugin);
        if (ok) measurePersonMattes();
    }
    // De-initialising calls into the module and so precedes closing it. The result is kept until
    // later, because a failed measurement is reported in preference to a failed shutdown.
    const bool closed = driver.deinitialise() == ffgl::kSuccess;
    library.close();
    if (!ok) return fail(error_);
    if (!closed) return fail("the plugin failed to de-initialise");
    return 0;
}

// The --param settings come first and the configuration's own last. Nothing is merged: with
// --param Debris=0 and a configuration's Debris=1 both stay in the list, and FrameBenchmark sets
// them in that order, so the configuration's value is set last. One bad text discards the whole
// list.
std::optional<std::vector<ParameterSetting>> Benchmark::resolve(
    const PluginDescription& plugin, const std::vector<std::string>& assignments) {
    std::vector<std::string> all = options_.parameters;
    all.insert(all.end(), assignments.begin(), assignments.end());
    std::vector<ParameterSetting> settings;
    for (const std::string& assignment : all) {
        const auto setting = ParameterSetting::resolve(assignment, plugin.parameters, error_);
        if (!setting) return std::nullopt;
        settings.push_back(*setting);
    }
    return settings;
}

// One copy pass, made at the output size, serves as the yardstick for all configurations in the
// table. Rows are printed as they are measured, and also kept for writeTable().
bool Benchmark::measureFrames(const HostDriver& driver, const PluginDescription& plugin,
                              const OutputSize& output) {
    const pipeline::Size size = pipelineSize(output);
    TextureCopyPass copy;
    if (!copy.create(size, size)) {
        copy.release();
        error_ = "the copy pass cannot be made at " + sizeText(output);
        return false;
    }
    std::printf(
        "\nWhole frames through plugMain at %s (glFinish, steady clock; the host's upload "
        "included),\neach paired with a copy pass of that size timed just before it\n",
        sizeText(output).c_str());
    std::printf("  %-34s %10s %10s %15s %8s %8s %13s %9s\n", "configuration", "median ms",
                "mean ms", "min-max ms", "copy ms", "x copy", "x copy range", "GL objs/f");
    FrameBenchmark frames(driver, plugin.acceptsTime);
    bool ok = true;
    for (const FrameConfiguration& configuration : frameConfigurations()) {
        const auto settings = resolve(plugin, configuration.assignments);
        // Without settings nothing is run, and the empty result sends both kinds of failure
        // through the one test below.
        const auto measured =
            settings ? frames.measure(output.width, output.height, *settings, options_.warmup,
                                      options_.frames, [&] { copy.draw(); })
                     : std::nullopt;
        if (!measured) {
            // When the settings are missing, resolve() has already filled error_, and the text
            // from frames must not replace it.
            if (settings) error_ = frames.error();
            ok = false;
            // Leaves the loop rather than the method, so that the copy pass is still released.
            break;
        }
        printFrameRow(configuration.name, *measured, options_.frames);
        frameRows_.push_back({configuration.name, output, measured->timing});
        // Output to a file or pipe is buffered, so without this a long run would show its rows
        // late.
        std::fflush(stdout);
    }
    std::printf("  GL objs/f: GL objects the timed frames made, per frame, after the warm-up\n");
    copy.release();
    return ok;
}

// This work is done on the CPU and has no copy pass beside it, so the table has milliseconds but
// no ratio columns.
void Benchmark::measurePersonMattes() const {
    std::printf("\nPerson matte on the CPU (--matte person), per frame\n");
    std::printf("  %-10s %10s %10s %15s\n", "size", "median ms", "mean ms", "min-max ms");
    for (const OutputSize& size : options_.sizes) {
        const TimingSummary ms = measurePersonMatte(size, options_.warmup, options_.frames);
        std::printf("  %-10s %10.1f %10.1f %15s\n", sizeText(size).c_str(), ms.median, ms.mean,
                    range(ms, 1).c_str());
        std::fflush(stdout);
    }
}

bool Benchmark::measureStartUp(const HostDriver& driver) {
    // Two instances in one context: the second finds every program in the process-wide cache.
    // Only the plugin's instantiation is timed: a host's own output target is not the plugin's
    // start-up.
    const OutputSize& output = options_.sizes.front();
    const FFGLViewportStruct viewport{0, 0, output.width, output.height};
    const GpuTimer timer(GpuTimer::Method::kSteadyClock);
    // A null instance marks a start that failed or was never tried.
    struct Start {
        double ms = 0.0;
        GLCallCounts made;
        FFInstanceID instance = nullptr;
    };
    // The call counts are read outside the timed call, so reading them adds nothing to the
    // milliseconds. Their difference belongs to this one instantiation.
    const auto start = [&] {
        Start result;
        const GLCallCounts before = GLCallCounter::now();
        result.ms = timer.milliseconds([&] { result.instance = driver.instantiate(viewport); });
        result.made = GLCallCounter::now() - before;
        return result;
    };
    // A null instance counts as stopped, so callers need not check which of the two starts
    // succeeded.
    const auto stop = [&](const Start& s) {
        return s.instance == nullptr || driver.deinstantiate(s.instance) == ffgl::kSuccess;
    };
    const Start one = start();
    // The first instance is still alive here, as the second row's label says. If the first failed,
    // the second is not tried and keeps its null instance.
    const Start two = one.instance != nullptr ? start() : Start{};
    if (one.instance == nullptr || two.instance == nullptr) {
        error_ = "an instance for the start-up figures failed to instantiate";
        // Covers the case where only the second start failed. The result is dropped because the
        // method is failing already.
        stop(one);
        return false;
    }
    std::printf("\nStart-up in one context: instantiating through plugMain at %s\n",
                sizeText(output).c_str());
    std::printf("  %-34s %10s %18s %10s\n", "instance", "ms", "shaders compiled", "GL objects");
    const auto row = [](const char* name, const Start& s) {
        std::printf("  %-34s %10.2f %18llu %10llu\n", name, s.ms,
                    static_cast<unsigned long long>(s.made.compiles),
                    static_cast<unsigned long long>(s.made.objects));
    };
    row("first (compiles the programs)", one);
    row("second, the first alive", two);
    // The test avoids dividing by a zero time. A first start of 400 ms and a second of 20 ms print
    // as 0.050.
    std::printf("  second / first: %.3f\n", one.ms > 0.0 ? two.ms / one.ms : 0.0);
    // Stopped in a statement of its own, and stop(one) stands left of the && below, so both
    // instances are de-instantiated even if one of them fails.
    const bool secondStopped = stop(two);
    const bool stopped = stop(one) && secondStopped;
    if (!stopped) error_ = "an instance for the start-up figures failed to de-instantiate";
    return stopped;
}

// Without a path there is nothing to do, which counts as success.
bool Benchmark::writeTable() const {
    if (options_.tablePath.empty()) return true;
    std::ofstream table(options_.tablePath);
    // One block a configuration, two blank lines apart, as gnuplot's "index" reads them; the first
    // line of a block names its columns, the configuration first.
    for (const FrameConfiguration& configuration : frameConfigurations()) {
        table << '"' << configuration.name << "\" height pixels median_ms copy_ms x_copy\n";
        // frameRows_ is ordered by size and then by configuration, while the file needs the
        // reverse. Picking out one name at a time gives each block one line per size, in the order
        // the sizes were measured.
        for (const FrameRow& row : frameRows_) {
            if (row.configuration != configuration.name) continue;
            // The cast widens the product before multiplying, so a large size cannot overflow
            // unsigned. A size of 1280x720 starts its line with "1280 720 921600".
            table << row.size.width << ' ' << row.size.height << ' '
                  << static_cast<unsigned long long>(row.size.width) * row.size.height << ' '
                  << row.timing.ms.median << ' ' << row.timing.yardstickMs.median << ' '
                  << row.timing.ratio.median << "\n";
        }
        table << "\n\n";
    }
    // A file that did not open leaves the stream in a failed state and the writes above without
    // effect, so it is noticed here.
    if (!table) {
        std::fprintf(stderr, "pulsetrail_bench: cannot write %s\n", options_.tablePath.c_str());
        return false;
    }
    return true;
}

// Lets GpuTimer::choose() try a batch of copy passes at the first output size. If the probe cannot
// be made, the default-constructed choice is returned.
GpuTimer::Choice Benchmark::chooseTimer() const {
    const pipeline::Size size = pipelineSize(options_.sizes.front());
    TextureCopyPass probe;
    GpuTimer::Choice choice;
    if (probe.create(size, size))
        choice = GpuTimer::choose([&] {
            for (int i = 0; i < kProbeCopies; ++i) probe.draw();
        });
    probe.release();
    return choice;
}

// All settings are resolved before any pass is set up, so a bad assignment returns early with
// nothing to stop.
bool Benchmark::measurePasses(const PluginDescription& plugin) {
    const auto settings = resolve(plugin, {});
    if (!settings) return false;
    std::vector<DebrisRunSettings> debrisRuns;
    for (const FrameConfiguration& configuration : debrisPassConfigurations()) {
        const auto debrisSettings = resolve(plugin, configuration.assignments);
        if (!debrisSettings) return false;
        debrisRuns.push_back({configuration.name, *debrisSettings});
    }
    PassBenchmark passes;
    const OutputSize& output = options_.sizes.front();
    if (!passes.start(output.width, output.height, *settings, debrisRuns, options_.warmup)) {
        // The error text is copied before stop() is called on the object that holds it.
        error_ = passes.error();
        passes.stop();
        return false;
    }
    const GpuTimer::Choice choice = chooseTimer();
    const GpuTimer timer(choice.method);
    const PassMeasurements measured = passes.measure(timer, options_.frames);
    passes.stop();

    std::printf(
        "\nPasses of one frame, in this process (%s; %d runs each,\n"
        "each paired with a copy pass %s timed just before it)\n",
        GpuTimer::describe(timer.method()), options_.frames, sizeText(output).c_str());
    // Printed only when a query gave a figure and another method was still chosen, so the reader
    // can see how far the two disagreed.
    if (choice.queryMs > 0.0 && choice.method != GpuTimer::Method::kElapsedQuery)
        std::printf(
            "  GL_TIME_ELAPSED not used: %.2f ms by query against %.2f ms by the clock for "
            "%d copy passes\n",
            choice.queryMs, choice.clockMs, kProbeCopies);
    // Spells out the settings behind each debris label, since the labels differ from the names
    // used in the whole-frame table.
    for (const FrameConfiguration& configuration : debrisPassConfigurations()) {
        std::printf("  debris passes, %s:", configuration.name);
        for (const std::string& assignment : configuration.assignments)
            std::printf(" %s", assignment.c_str());
        std::printf("\n");
    }
    std::printf("  copy pass on its own: median %.2f ms, %s ms\n", measured.copyMs.median,
                range(measured.copyMs, 2).c_str());
    std::printf("  %-34s %-10s %10s %15s %8s %13s\n", "pass", "size", "median ms", "min-max ms",
                "x copy", "x copy range");
    double sumMs = 0.0, sumRatio = 0.0;
    for (const PassCost& cost : measured.passes) {
        printPassRow(cost);
        // Passes outside the frame are listed but not summed: medians of 1.50 and 2.00 with a
        // marked 0.70 add up to 3.50.
        if (!cost.inFrame) continue;
        sumMs += cost.timing.ms.median;
        sumRatio += cost.timing.ratio.median;
    }
    // The label's width of 45 spans the pass and size columns, 34 + 1 + 10, and the empty text
    // fills the range column so that the ratio stays under its heading.
    std::printf("  %-45s %10.2f %15s %8.2f\n", "sum of the frame's passes", sumMs, "", sumRatio);
    // Whole frames come after the sum and are not part of it, so the two can be compared.
    for (const PassCost& frame : measured.frames) printPassRow(frame);
    std::printf("  * not run in a frame at this size with these settings\n");
    return true;
}

}  // namespace runner
