/*
 * Picks the plugin path from an environment override or from folders around the calling module.
 */
#include "runner/host/PluginLocation.h"

#include <dlfcn.h>

#include <cstdlib>

namespace runner {

namespace {

constexpr const char* kPluginFile = "ZavPulsetrail.so";

}  // namespace

std::string locatePlugin(const void* codeInModule,
                         const std::vector<std::filesystem::path>& relativeFolders) {
    // A variable set to an empty string counts as unset.
    if (const char* chosen = std::getenv("PULSETRAIL_FFGL_PLUGIN"); chosen && *chosen)
        return chosen;
    Dl_info self{};
    if (dladdr(codeInModule, &self) == 0 || self.dli_fname == nullptr) return kPluginFile;
    const std::filesystem::path folder = std::filesystem::path(self.dli_fname).parent_path();
    std::vector<std::filesystem::path> candidates = {folder / kPluginFile};
    for (const auto& relative : relativeFolders)
        candidates.push_back((folder / relative / kPluginFile).lexically_normal());
    // With an error_code, exists reports a folder it cannot query as false instead of throwing.
    std::error_code ignored;
    for (const auto& candidate : candidates)
        if (std::filesystem::exists(candidate, ignored)) return candidate;
    // candidates holds at least the module's own folder, so back() is valid.
    return candidates.back();
}

}  // namespace runner
