/*
 * Opens the plugin library on the first call and keeps the outcome, good or bad, in function-local
 * statics, so later calls return the same pointer and message without another dlopen. The entry
 * points are looked up by name, then the plugin is initialised and its shutdown is queued for
 * process exit.
 */
#include "Frei0rModule.h"

#include <dlfcn.h>

#include <cstdlib>

namespace frei0rtest {

namespace {

template <typename Function>
bool find(void* module, const char* name, Function& function, std::string& error) {
    function = reinterpret_cast<Function>(dlsym(module, name));
    if (function == nullptr) error += std::string(" no ") + name + ";";
    return function != nullptr;
}

}  // namespace

const Frei0rModule* Frei0rModule::get(std::string& error) {
    static std::string loadError;
    static const Frei0rModule* loaded = []() -> const Frei0rModule* {
        void* module = dlopen(PULSETRAIL_FREI0R_PATH, RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr) {
            loadError = dlerror();
            return nullptr;
        }
        static Frei0rModule entries{};
        // With &= instead of && the lookups go on after a miss, so one message lists each missing
        // entry point.
        bool found = find(module, "f0r_init", entries.init, loadError);
        found &= find(module, "f0r_deinit", entries.deinit, loadError);
        found &= find(module, "f0r_get_plugin_info", entries.pluginInfo, loadError);
        found &= find(module, "f0r_get_param_info", entries.paramInfo, loadError);
        found &= find(module, "f0r_construct", entries.construct, loadError);
        found &= find(module, "f0r_destruct", entries.destruct, loadError);
        found &= find(module, "f0r_set_param_value", entries.setParam, loadError);
        found &= find(module, "f0r_get_param_value", entries.getParam, loadError);
        found &= find(module, "f0r_update", entries.update, loadError);
        if (!found || entries.init() != 1) return nullptr;
        // Registered after init has returned 1, so deinit is paired with a successful start;
        // entries is static, so the lambda needs no capture.
        std::atexit([] { entries.deinit(); });
        return &entries;
    }();
    error = loadError;
    return loaded;
}

}  // namespace frei0rtest
