/*
 * Keeps one loaded plugin for the process and tracks who needs it, with a flag for the host and a
 * counter for the instances. Taking a hold loads the plugin if necessary; ending one deletes it
 * when the flag is clear and the counter is zero. A pointer from a hold must not be used after
 * that hold ends.
 */
#include "runner/frei0r/EffectLibrary.h"

#include <cstdio>
#include <memory>
#include <mutex>

#include "runner/host/PluginLocation.h"

namespace frei0r {

namespace {

// Guards the three variables below. hold and unloadIfFree do not lock it themselves, so their
// callers must have it.
std::mutex libraryLock;
// Not destroyed at exit: a host that never calls f0r_deinit (GStreamer) leaves it to the end of the
// process, when the plugin's own statics may already be gone.
EffectLibrary* loaded = nullptr;
// A flag, not a count: several holdForHost calls are ended by one endHostHold.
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
    // The function's own address identifies this module, from whose folder the search starts.
    return runner::locatePlugin(reinterpret_cast<const void*>(&EffectLibrary::pluginPath),
                                {"..", "../pulsetrail"});
}

EffectLibrary* EffectLibrary::hold(std::string& error) {
    if (loaded == nullptr) {
        auto library = std::unique_ptr<EffectLibrary>(new EffectLibrary);
        // A failed load leaves loaded null, so the next hold tries again.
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
    // Without the test an extra call would leave -1, and the next instance's hold would then count
    // as 0 and not keep the library.
    if (instanceHolds > 0) --instanceHolds;
    unloadIfFree();
}

bool EffectLibrary::load(std::string& error) {
    return plugin_.load(pluginPath(), &printPluginLog, error);
}

}  // namespace frei0r
