// Opens a plugin module the way a host does and finds its entry points. The only file of the
// headless host that calls the operating system's loader.
#pragma once

#include <string>

#include "sdk/FFGLTypes.h"

namespace runner {

class PluginLibrary {
public:
    PluginLibrary() = default;
    ~PluginLibrary();
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    // Loads the module with every symbol resolved now and kept private to it. Fails when the file
    // cannot be loaded or exports no plugMain; error() then says why.
    bool open(const std::string& path);
    // Unloads the module; every pointer obtained from it becomes invalid.
    void close();

    bool isOpen() const { return handle_ != nullptr; }
    FFPlugMain plugMain() const { return plugMain_; }
    // Null when the module does not export the optional log hook.
    FFSetLogCallback setLogCallback() const { return setLogCallback_; }
    const std::string& error() const { return error_; }

private:
    void* handle_ = nullptr;
    FFPlugMain plugMain_ = nullptr;
    FFSetLogCallback setLogCallback_ = nullptr;
    std::string error_;
};

}  // namespace runner
