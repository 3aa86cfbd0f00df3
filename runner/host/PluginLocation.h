// Where a module that drives the effect plugin (the frei0r filter, the OBS filter) finds it: the
// path in PULSETRAIL_FFGL_PLUGIN when that is set, else the first file that exists among
// ZavPulsetrail.so in the module's own folder and in the given folders relative to it, else the
// last candidate (so that the load error names the install folder).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace runner {

// `codeInModule`: the address of any function of the calling module.
std::string locatePlugin(const void* codeInModule,
                         const std::vector<std::filesystem::path>& relativeFolders);

}  // namespace runner
