// pulsetrail.so opened the way a frei0r host opens it: by path, with its entry points looked up by
// name, initialised once for the test program and de-initialised at its end.
#pragma once

extern "C" {
#include <frei0r.h>
}

#include <string>

namespace frei0rtest {

struct Frei0rModule {
    int (*init)();
    void (*deinit)();
    void (*pluginInfo)(f0r_plugin_info_t*);
    void (*paramInfo)(f0r_param_info_t*, int);
    f0r_instance_t (*construct)(unsigned, unsigned);
    void (*destruct)(f0r_instance_t);
    void (*setParam)(f0r_instance_t, f0r_param_t, int);
    void (*getParam)(f0r_instance_t, f0r_param_t, int);
    void (*update)(f0r_instance_t, double, const uint32_t*, uint32_t*);

    // The loaded module; null, with the reason in `error`, when it cannot be loaded.
    static const Frei0rModule* get(std::string& error);
};

}  // namespace frei0rtest
