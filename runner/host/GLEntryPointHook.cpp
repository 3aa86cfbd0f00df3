/*
 * Forwards each glXGetProcAddressARB call to the next definition in library search order and
 * passes a found entry point through the current filter, if one is set.
 */
#include "runner/host/GLEntryPointHook.h"

#include <dlfcn.h>

#include <atomic>

namespace runner {
namespace {

using ProcLookup = GLProc (*)(const unsigned char*);

std::atomic<GLProcFilter> currentFilter{nullptr};

// The driver's lookup: the next definition after this program's.
ProcLookup driverLookup() {
    // RTLD_NEXT skips this program's own definition, which would otherwise call itself forever.
    // The static keeps the answer after one search.
    static const ProcLookup lookup =
        reinterpret_cast<ProcLookup>(dlsym(RTLD_NEXT, "glXGetProcAddressARB"));
    return lookup;
}

}  // namespace

void setGLProcFilter(GLProcFilter filter) {
    currentFilter.store(filter);
}

}  // namespace runner

extern "C" __attribute__((visibility("default"))) runner::GLProc glXGetProcAddressARB(
    const unsigned char* name) {
    const runner::ProcLookup lookup = runner::driverLookup();
    if (lookup == nullptr) return nullptr;
    const runner::GLProc proc = lookup(name);
    // Loaded once, so the null test and the call see the same filter.
    const runner::GLProcFilter filter = runner::currentFilter.load();
    return proc == nullptr || filter == nullptr ? proc
                                                : filter(reinterpret_cast<const char*>(name), proc);
}
