#include "runner/frei0r/EffectLibrary.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>

#include "runner/host/HostClockRequest.h"

namespace frei0r {

namespace {

constexpr const char* kPluginFile = "ZavPulsetrail.so";

std::mutex libraryLock;
// Not destroyed at exit: a host that never calls f0r_deinit (GStreamer) leaves it to the end of the
// process, when the plugin's own statics may already be gone.
EffectLibrary* loaded = nullptr;
bool hostHolds = false;
int instanceHolds = 0;

void printPluginLog(const char* message) {
    std::fprintf(stderr, "pulsetrail: plugin: %s\n", message ? message : "");
}

void unloadIfFree() {
    if (hostHolds || instanceHolds > 0) return;
    delete loaded;
    loaded = nullptr;
}

}  // namespace

std::string EffectLibrary::pluginPath() {
    if (const char* chosen = std::getenv("PULSETRAIL_FFGL_PLUGIN"); chosen && *chosen)
        return chosen;
    Dl_info self{};
    if (dladdr(reinterpret_cast<const void*>(&EffectLibrary::pluginPath), &self) == 0 ||
        self.dli_fname == nullptr)
        return kPluginFile;
    const std::filesystem::path folder = std::filesystem::path(self.dli_fname).parent_path();
    const std::filesystem::path candidates[] = {folder / kPluginFile, folder / ".." / kPluginFile,
                                                folder / ".." / "pulsetrail" / kPluginFile};
    std::error_code ignored;
    for (const auto& candidate : candidates)
        if (std::filesystem::exists(candidate, ignored)) return candidate.lexically_normal();
    return candidates[2].lexically_normal();
}

EffectLibrary* EffectLibrary::hold(std::string& error) {
    if (loaded == nullptr) {
        auto library = std::unique_ptr<EffectLibrary>(new EffectLibrary);
        if (!library->load(error)) return nullptr;
        loaded = library.release();
    }
    return loaded;
}

EffectLibrary* EffectLibrary::holdForHost(std::string& error) {
    const std::lock_guard<std::mutex> lock(libraryLock);
    EffectLibrary* library = hold(error);
    if (library) hostHolds = true;
    return library;
}

EffectLibrary* EffectLibrary::holdForInstance(std::string& error) {
    const std::lock_guard<std::mutex> lock(libraryLock);
    EffectLibrary* library = hold(error);
    if (library) ++instanceHolds;
    return library;
}

void EffectLibrary::endHostHold() {
    const std::lock_guard<std::mutex> lock(libraryLock);
    hostHolds = false;
    unloadIfFree();
}

void EffectLibrary::endInstanceHold() {
    const std::lock_guard<std::mutex> lock(libraryLock);
    if (instanceHolds > 0) --instanceHolds;
    unloadIfFree();
}

bool EffectLibrary::load(std::string& error) {
    runner::requestHostClock();
    if (!library_.open(pluginPath())) {
        error = library_.error() + " (set PULSETRAIL_FFGL_PLUGIN to the plugin's path)";
        return false;
    }
    if (const FFSetLogCallback setLog = library_.setLogCallback()) setLog(&printPluginLog);
    driver_.emplace(library_.plugMain());
    description_ = driver_->loadSequence();
    if (!description_) {
        error = driver_->error();
        return false;
    }
    for (FFUInt32 index = 0; index < description_->parameters.size(); ++index)
        displayNames_.push_back(driver_->parameterDisplayName(nullptr, index)
                                    .value_or(description_->parameters[index].name));
    return true;
}

EffectLibrary::~EffectLibrary() {
    if (description_) driver_->deinitialise();
}

}  // namespace frei0r
