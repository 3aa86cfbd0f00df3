/*
 * Loads a plugin module through the Windows loader or dlopen, hidden behind three helpers with the
 * same signatures on both sides. open begins by closing the previous module, and ends either with
 * plugMain_ set or with no module held and the reason in error_.
 */
#include "runner/host/PluginLibrary.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace runner {

namespace {

#if defined(_WIN32)

void* loadModule(const std::string& path, std::string& reason) {
    HMODULE module = LoadLibraryA(path.c_str());
    // Read straight after the failed load, since later Windows calls can replace the code.
    if (module == nullptr) reason = "Windows error " + std::to_string(GetLastError());
    return reinterpret_cast<void*>(module);
}

void* moduleSymbol(void* module, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), name));
}

void unloadModule(void* module) {
    FreeLibrary(static_cast<HMODULE>(module));
}

#else

void* loadModule(const std::string& path, std::string& reason) {
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        // dlerror may return null, which a std::string cannot be built from.
        const char* text = dlerror();
        reason = text ? text : "unknown error";
    }
    return module;
}

void* moduleSymbol(void* module, const char* name) {
    return dlsym(module, name);
}

void unloadModule(void* module) {
    dlclose(module);
}

#endif

}  // namespace

PluginLibrary::~PluginLibrary() {
    close();
}

bool PluginLibrary::open(const std::string& path) {
    close();
    std::string reason;
    handle_ = loadModule(path, reason);
    if (handle_ == nullptr) {
        error_ = "cannot load the plugin \"" + path + "\": " + reason;
        return false;
    }
    plugMain_ = reinterpret_cast<FFPlugMain>(moduleSymbol(handle_, "plugMain"));
    if (plugMain_ == nullptr) {
        error_ = "the plugin \"" + path + "\" exports no plugMain";
        // close leaves error_ alone, so the message just written survives.
        close();
        return false;
    }
    setLogCallback_ = reinterpret_cast<FFSetLogCallback>(moduleSymbol(handle_, "SetLogCallback"));
    error_.clear();
    return true;
}

void PluginLibrary::close() {
    // The null check lets close run repeatedly, as open and the destructor call it whether or not
    // a module is loaded.
    if (handle_ != nullptr) unloadModule(handle_);
    handle_ = nullptr;
    plugMain_ = nullptr;
    setLogCallback_ = nullptr;
}

}  // namespace runner
