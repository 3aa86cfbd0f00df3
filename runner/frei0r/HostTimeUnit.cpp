/*
 * Finds the loaded module that a return address lies in and picks the time unit by whether that
 * module itself defines avfilter_version.
 */
#include "runner/frei0r/HostTimeUnit.h"

#include <dlfcn.h>

namespace frei0r {

namespace {

bool fromFilterLibrary(const void* caller) {
    Dl_info callerModule{};
    if (caller == nullptr || dladdr(caller, &callerModule) == 0 ||
        callerModule.dli_fname == nullptr)
        return false;
    // Looks the version function up in the calling module only, without loading anything.
    void* module = dlopen(callerModule.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
    if (module == nullptr) return false;
    void* version = dlsym(module, "avfilter_version");
    Dl_info versionModule{};
    // dlsym on a handle also searches the module's dependencies, so a caller merely linked against
    // the library would find the symbol too; equal load bases rule that out.
    const bool same = version != nullptr && dladdr(version, &versionModule) != 0 &&
                      versionModule.dli_fbase == callerModule.dli_fbase;
    dlclose(module);
    return same;
}

}  // namespace

double secondsPerTimeUnit(const void* caller) {
    return fromFilterLibrary(caller) ? 0.001 : 1.0;
}

}  // namespace frei0r
