// The frei0r filter "Pulsetrail": the entry points a frei0r host looks up in pulsetrail.so. Each
// turns bad calls (no instance, an index out of range, an empty size, no GL) into no effect, and
// lets no exception out to the host.
extern "C" {
#include <frei0r.h>
}

#include <cstdio>
#include <mutex>
#include <set>
#include <string>

#include "runner/frei0r/EffectLibrary.h"
#include "runner/frei0r/FilterInstance.h"
#include "runner/frei0r/HostTimeUnit.h"
#include "runner/frei0r/ParameterMapping.h"

#define FREI0R_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Each reason for a failure goes to standard error once per process.
void reportOnce(const std::string& reason) {
    static std::mutex lock;
    static std::set<std::string> reported;
    const std::lock_guard<std::mutex> guard(lock);
    if (reported.insert(reason).second) std::fprintf(stderr, "pulsetrail: %s\n", reason.c_str());
}

frei0r::EffectLibrary* hostLibrary() {
    std::string error;
    frei0r::EffectLibrary* library = frei0r::EffectLibrary::holdForHost(error);
    if (library == nullptr) reportOnce(error);
    return library;
}

// A text that lives as long as the process: hosts may keep the names they were given after the
// effect is unloaded.
const char* lasting(const std::string& text) {
    static std::mutex lock;
    static std::set<std::string> texts;
    const std::lock_guard<std::mutex> guard(lock);
    return texts.insert(text).first->c_str();
}

frei0r::FilterInstance* filter(f0r_instance_t instance) {
    return static_cast<frei0r::FilterInstance*>(instance);
}

template <typename Call>
void guarded(Call&& call) noexcept {
    try {
        call();
    } catch (const std::exception& failure) {
        reportOnce(failure.what());
    } catch (...) {
        reportOnce("an unknown failure");
    }
}

// One frame, with the time converted to seconds by where the host's call came from.
void update(f0r_instance_t instance, double time, const uint32_t* inframe, uint32_t* outframe,
            const void* caller) {
    if (instance == nullptr) return;
    guarded([&] {
        filter(instance)->update(time * frei0r::secondsPerTimeUnit(caller), inframe, outframe);
    });
}

}  // namespace

// Succeeds even without the effect, so that the host can still list the filter; its instances then
// fail to construct, and the reason is printed.
FREI0R_EXPORT int f0r_init() {
    guarded([] { hostLibrary(); });
    return 1;
}

FREI0R_EXPORT void f0r_deinit() {
    guarded([] { frei0r::EffectLibrary::endHostHold(); });
}

FREI0R_EXPORT void f0r_get_plugin_info(f0r_plugin_info_t* info) {
    if (info == nullptr) return;
    int parameters = 0;
    guarded([&] {
        if (const frei0r::EffectLibrary* library = hostLibrary())
            parameters = static_cast<int>(library->description().parameters.size()) + 1;
    });
    info->name = "Pulsetrail";
    info->author = "Pulsetrail";
    info->plugin_type = F0R_PLUGIN_TYPE_FILTER;
    info->color_model = F0R_COLOR_MODEL_RGBA8888;
    info->frei0r_version = FREI0R_MAJOR_VERSION;
    info->major_version = 1;
    info->minor_version = 0;
    info->num_params = parameters;
    info->explanation =
        "Strobing echo trails of a keyed subject, with relief shading and debris (runs the "
        "Pulsetrail effect plugin on OpenGL)";
}

FREI0R_EXPORT void f0r_get_param_info(f0r_param_info_t* info, int index) {
    if (info == nullptr) return;
    guarded([&] {
        const frei0r::EffectLibrary* library = hostLibrary();
        if (library == nullptr || index < 0) return;
        const auto position = static_cast<std::size_t>(index);
        if (position == library->displayNames().size()) {
            info->name = frei0r::FilterInstance::kPersonMatteName;
            info->type = F0R_PARAM_BOOL;
            info->explanation = frei0r::FilterInstance::kPersonMatteExplanation;
            return;
        }
        if (position > library->displayNames().size()) return;
        info->name = lasting(library->displayNames()[position]);
        info->type = F0R_PARAM_DOUBLE;
        info->explanation =
            frei0r::parameterExplanation(library->description().parameters[position].name);
    });
}

FREI0R_EXPORT f0r_instance_t f0r_construct(unsigned int width, unsigned int height) {
    frei0r::FilterInstance* made = nullptr;
    guarded([&] {
        std::string error;
        frei0r::EffectLibrary* library = frei0r::EffectLibrary::holdForInstance(error);
        if (library == nullptr) return reportOnce(error);
        auto instance = frei0r::FilterInstance::create(*library, width, height, error);
        if (!instance) {
            frei0r::EffectLibrary::endInstanceHold();
            return reportOnce(error);
        }
        made = instance.release();
    });
    return made;
}

FREI0R_EXPORT void f0r_destruct(f0r_instance_t instance) {
    if (instance == nullptr) return;
    guarded([&] {
        delete filter(instance);
        frei0r::EffectLibrary::endInstanceHold();
    });
}

FREI0R_EXPORT void f0r_set_param_value(f0r_instance_t instance, f0r_param_t param, int index) {
    if (instance == nullptr || param == nullptr) return;
    filter(instance)->setParameter(index, *static_cast<const f0r_param_double*>(param));
}

FREI0R_EXPORT void f0r_get_param_value(f0r_instance_t instance, f0r_param_t param, int index) {
    if (instance == nullptr || param == nullptr) return;
    if (const auto value = filter(instance)->parameter(index))
        *static_cast<f0r_param_double*>(param) = *value;
}

FREI0R_EXPORT void f0r_update(f0r_instance_t instance, double time, const uint32_t* inframe,
                              uint32_t* outframe) {
    update(instance, time, inframe, outframe, __builtin_return_address(0));
}

FREI0R_EXPORT void f0r_update2(f0r_instance_t instance, double time, const uint32_t* inframe1,
                               const uint32_t*, const uint32_t*, uint32_t* outframe) {
    update(instance, time, inframe1, outframe, __builtin_return_address(0));
}
