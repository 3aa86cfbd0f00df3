#include "runner/host/PluginLibrary.h"

#include <dlfcn.h>

namespace runner {

PluginLibrary::~PluginLibrary() {
    close();
}

bool PluginLibrary::open(const std::string& path) {
    close();
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        const char* reason = dlerror();
        error_ = "cannot load the plugin \"" + path + "\": " + (reason ? reason : "unknown error");
        return false;
    }
    plugMain_ = reinterpret_cast<FFPlugMain>(dlsym(handle_, "plugMain"));
    if (plugMain_ == nullptr) {
        error_ = "the plugin \"" + path + "\" exports no plugMain";
        close();
        return false;
    }
    setLogCallback_ = reinterpret_cast<FFSetLogCallback>(dlsym(handle_, "SetLogCallback"));
    error_.clear();
    return true;
}

void PluginLibrary::close() {
    if (handle_ != nullptr) dlclose(handle_);
    handle_ = nullptr;
    plugMain_ = nullptr;
    setLogCallback_ = nullptr;
}

}  // namespace runner
