/*
 * Answers the host's numbered calls. Dispatch first offers a code to describe, which serves plugin
 * queries, start-up, shutdown and instantiation, and passes the rest to act with an instance found
 * in the live set. Parameter queries without a live instance are answered by a prototype made on
 * demand. Instantiating, processing and deinstantiating do their GL work under a HostStateGuard.
 * The runtime mutex is not held while an instance renders; it is not recursive, so code that holds
 * it must not call prototype, liveInstance or ensureGLLoaded.
 */
#include "sdk/PluginDispatcher.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_set>

#include "platform/GlLoader.h"
#include "sdk/FFGLPluginInfo.h"
#include "sdk/HostStateGuard.h"

namespace ffglex {

namespace {

// State shared by all calls in the process. The prototype is owned here and answers queries;
// instances holds the addresses given to hosts, which instantiate adds and deinstantiate removes
// and deletes.
struct Runtime {
    std::unique_ptr<CFFGLPlugin> prototype;
    std::unordered_set<CFFGLPlugin*> instances;
    enum class GLLoad { NotTried, Loaded, Failed } glLoad = GLLoad::NotTried;
    FFLogFunction log = nullptr;
};

// A function-local static is built on first use, so it does not depend on the order in which other
// files' globals are initialised.
Runtime& runtime() {
    static Runtime state;
    return state;
}

// Hosts that render on several threads call plugMain from each: the prototype, the set of live
// instances and the GL loading are only touched under this lock.
std::mutex& runtimeMutex() {
    static std::mutex mutex;
    return mutex;
}

const FFMixed kFailure = ffUInt(ffgl::kFail);

FFMixed result(FFUInt32 value) {
    return ffUInt(value);
}
// Floats go back as bits: 1.0 is returned as 0x3F800000 in UIntValue.
FFMixed floatResult(float value) {
    return ffUInt(ffBitsFromFloat(value));
}

CFFGLPlugin* prototype() {
    std::lock_guard lock(runtimeMutex());
    Runtime& state = runtime();
    // Made again if kDeinitialise dropped it. With no registered plugin it stays empty and the
    // callers get nullptr.
    if (!state.prototype) {
        if (const CFFGLPluginInfo* info = CFFGLPluginInfo::Registered())
            state.prototype = info->CreateInstance();
    }
    return state.prototype.get();
}

// Looks the handle up by address without dereferencing it, so a null or unknown handle gives
// nullptr.
CFFGLPlugin* liveInstance(FFInstanceID handle) {
    auto* plugin = static_cast<CFFGLPlugin*>(handle);
    std::lock_guard lock(runtimeMutex());
    return runtime().instances.count(plugin) != 0 ? plugin : nullptr;
}

// Parameter queries answer from the named instance when there is one, else from the prototype.
const CFFGLPlugin* describing(FFInstanceID handle) {
    if (const CFFGLPlugin* plugin = liveInstance(handle)) return plugin;
    return prototype();
}

const ffglqs::Param* paramOf(FFInstanceID handle, FFUInt32 index) {
    const CFFGLPlugin* plugin = describing(handle);
    return plugin != nullptr ? plugin->GetParamInfo(index) : nullptr;
}

FFUInt32 index(FFMixed input) {
    return input.UIntValue;
}

bool ensureGLLoaded() {
    std::lock_guard lock(runtimeMutex());
    Runtime& state = runtime();
    // Tried once per process: a failure is kept, and later instantiations fail without another
    // attempt.
    if (state.glLoad == Runtime::GLLoad::NotTried)
        state.glLoad =
            platform::loadGLEntryPoints() ? Runtime::GLLoad::Loaded : Runtime::GLLoad::Failed;
    return state.glLoad == Runtime::GLLoad::Loaded;
}

// Creates an instance, sets it up and registers it as the last step, so no other call can find one
// that is half built. Until release, the unique_ptr destroys it on each failure.
FFMixed instantiate(const FFGLViewportStruct* viewport) {
    const CFFGLPluginInfo* info = CFFGLPluginInfo::Registered();
    const CFFGLPlugin* defaults = prototype();
    if (viewport == nullptr || info == nullptr || defaults == nullptr) return kFailure;
    std::unique_ptr<CFFGLPlugin> plugin = info->CreateInstance();
    if (!plugin) return kFailure;
    // Starts each parameter at the prototype's default through the setter that kSetParameter uses;
    // an index the prototype lacks is skipped.
    for (FFUInt32 i = 0; i < plugin->GetNumParams(); ++i)
        if (const ffglqs::Param* param = defaults->GetParamInfo(i))
            plugin->SetFloatParameter(i, param->GetDefault());
    // Must precede the guard, whose constructor already calls GL.
    if (!ensureGLLoaded()) return kFailure;
    HostStateGuard guard;
    if (plugin->InitGL(viewport) != ffgl::kSuccess) {
        // Frees what a partial InitGL made. The plugin was declared before the guard and so is
        // destroyed after it, when GL work would no longer be covered.
        plugin->DeInitGL();
        return kFailure;
    }
    std::lock_guard lock(runtimeMutex());
    CFFGLPlugin* handle = plugin.release();
    runtime().instances.insert(handle);
    return ffPointer(handle);
}

// GL objects go before the instance, as FFGLShader asserts in its destructor that its program was
// released.
FFMixed deinstantiate(CFFGLPlugin* plugin) {
    HostStateGuard guard;
    if (plugin->IsConnected()) plugin->Disconnect();
    plugin->DeInitGL();
    {
        // Taken out of the set before the delete, so a later lookup no longer finds the address.
        std::lock_guard lock(runtimeMutex());
        runtime().instances.erase(plugin);
    }
    delete plugin;
    return result(ffgl::kSuccess);
}

FFMixed process(CFFGLPlugin* plugin, ProcessOpenGLStruct* frame) {
    // Refused before the guard is built, so a null frame costs no GL calls.
    if (frame == nullptr) return kFailure;
    HostStateGuard guard;
    return result(plugin->ProcessOpenGL(frame, guard.Frame()));
}

// Writes at most `maxBytes` of `text` with its terminator, cutting where the buffer ends.
FFMixed writeString(GetParameterGroupStruct* request, const std::string& text) {
    GetStringStruct& out = request->stringBuffer;
    if (out.buffer == nullptr) return kFailure;
    // There is no room even for the terminator; going on would make bytes 0 and index outside the
    // buffer.
    if (out.maxToWrite == 0) return result(ffgl::kSuccess);
    // For "Contrast" and room for 5, nine bytes are cut to five and the last becomes the
    // terminator, which leaves "Cont".
    const size_t bytes = std::min<size_t>(text.size() + 1, out.maxToWrite);
    std::memcpy(out.buffer, text.c_str(), bytes);
    out.buffer[bytes - 1] = '\0';
    return result(ffgl::kSuccess);
}

FFMixed capability(FFUInt32 code) {
    const CFFGLPlugin* plugin = prototype();
    switch (code) {
        case ffgl::kCapSetTime:
            return result(ffgl::kTrue);
        case ffgl::kCapMinInputFrames:
            return result(plugin != nullptr ? plugin->GetMinInputs() : 0);
        case ffgl::kCapMaxInputFrames:
            return result(plugin != nullptr ? plugin->GetMaxInputs() : 0);
        case ffgl::kCapTopLeftTextureOrientation:
            return result(plugin != nullptr && plugin->SupportsTopLeftTextureOrientation());
        default:
            return result(ffgl::kFalse);
    }
}

// Codes that describe the plugin and need no instance.
FFMixed describe(FFUInt32 code, FFMixed input, FFInstanceID handle, bool& handled) {
    // Set first and cleared only in the default case, so a kFailure from a known code is final and
    // is not tried again in act.
    handled = true;
    const CFFGLPluginInfo* info = CFFGLPluginInfo::Registered();
    switch (code) {
        case ffgl::kGetInfo:
            return info != nullptr ? ffPointer(info->GetPluginInfo()) : kFailure;
        case ffgl::kGetExtendedInfo:
            return info != nullptr ? ffPointer(info->GetPluginExtendedInfo()) : kFailure;
        case ffgl::kInitialiseV2:
            return result(ffgl::kSuccess);
        case ffgl::kDeinitialise: {
            std::lock_guard lock(runtimeMutex());
            // Live instances stay registered; the next query that needs a prototype makes a new
            // one.
            runtime().prototype.reset();
            return result(ffgl::kSuccess);
        }
        case ffgl::kGetPluginCaps:
            return capability(index(input));
        case ffgl::kGetPluginShortName:
            return ffPointer(nullptr);
        case ffgl::kGetNumParameters: {
            const CFFGLPlugin* plugin = describing(handle);
            return plugin != nullptr ? result(plugin->GetNumParams()) : kFailure;
        }
        case ffgl::kGetParameterName: {
            const ffglqs::Param* param = paramOf(handle, index(input));
            // Points into the parameter's own string, so the host must not free it. A missing
            // parameter gives null, since the host reads this answer as a pointer and kFail would
            // be a non-null address.
            return ffPointer(param != nullptr ? param->GetName().c_str() : nullptr);
        }
        case ffgl::kGetParameterDefault: {
            const ffglqs::Param* param = paramOf(handle, index(input));
            return param != nullptr ? floatResult(param->GetDefault()) : kFailure;
        }
        case ffgl::kGetParameterType: {
            const ffglqs::Param* param = paramOf(handle, index(input));
            return param != nullptr ? result(param->GetType()) : kFailure;
        }
        case ffgl::kGetParameterUsage:
            return paramOf(handle, index(input)) != nullptr ? result(0) : kFailure;
        case ffgl::kGetParameterVisibility:
            return paramOf(handle, index(input)) != nullptr ? result(ffgl::kTrue) : kFailure;
        case ffgl::kGetNumParameterElements: {
            const ffglqs::Param* param = paramOf(handle, index(input));
            return param != nullptr ? result(static_cast<FFUInt32>(param->GetOptions().size()))
                                    : kFailure;
        }
        case ffgl::kGetParameterElementName:
        case ffgl::kGetParameterElementValue: {
            const auto* request = static_cast<const GetParameterElementStruct*>(input.PointerValue);
            const ffglqs::Param* param =
                request != nullptr ? paramOf(handle, request->ParameterNumber) : nullptr;
            // The two codes fail differently: null for the name, which is read as a pointer, and
            // kFail for the value. With three options, element 3 is already out of range.
            if (param == nullptr || request->ElementNumber >= param->GetOptions().size())
                return code == ffgl::kGetParameterElementName ? ffPointer(nullptr) : kFailure;
            const ffglqs::Param::Option& option = param->GetOptions()[request->ElementNumber];
            return code == ffgl::kGetParameterElementName ? ffPointer(option.name.c_str())
                                                          : floatResult(option.value);
        }
        case ffgl::kGetRange: {
            auto* request = static_cast<GetRangeStruct*>(input.PointerValue);
            const ffglqs::Param* param =
                request != nullptr ? paramOf(handle, request->parameterNumber) : nullptr;
            if (param == nullptr) return kFailure;
            // The answer goes into the host's own record; the return value only tells success.
            request->range = param->GetRange();
            return result(ffgl::kSuccess);
        }
        case ffgl::kGetParameterGroup:
        case ffgl::kGetParameterDisplayName: {
            auto* request = static_cast<GetParameterGroupStruct*>(input.PointerValue);
            const ffglqs::Param* param =
                request != nullptr ? paramOf(handle, request->parameterNumber) : nullptr;
            if (param == nullptr) return kFailure;
            return writeString(request, code == ffgl::kGetParameterGroup ? param->GetGroup()
                                                                         : param->GetDisplayName());
        }
        // Handled here because no instance exists yet; a handle passed along is ignored.
        case ffgl::kInstantiateGL:
            return instantiate(static_cast<const FFGLViewportStruct*>(input.PointerValue));
        default:
            handled = false;
            return kFailure;
    }
}

// Codes that act on one live instance.
FFMixed act(FFUInt32 code, FFMixed input, CFFGLPlugin* plugin) {
    // Meaningful only for codes that pass a record; the others read the same union through index.
    void* pointer = input.PointerValue;
    switch (code) {
        case ffgl::kProcessOpenGL:
            return process(plugin, static_cast<ProcessOpenGLStruct*>(pointer));
        case ffgl::kDeinstantiateGL:
            return deinstantiate(plugin);
        case ffgl::kGetParameterDisplay:
            return ffPointer(plugin->GetParameterDisplay(index(input)));
        case ffgl::kSetParameter: {
            const auto* request = static_cast<const SetParameterStruct*>(pointer);
            if (request == nullptr) return kFailure;
            return result(plugin->SetFloatParameter(
                request->ParameterNumber, ffFloatFromBits(request->NewParameterValue.UIntValue)));
        }
        case ffgl::kGetParameter:
            // Checked first because a bare float answer could not report a bad index.
            return plugin->GetParamInfo(index(input)) != nullptr
                       ? floatResult(plugin->GetFloatParameter(index(input)))
                       : kFailure;
        case ffgl::kSetParameterElementValue: {
            const auto* request = static_cast<const SetParameterElementValueStruct*>(pointer);
            if (request == nullptr) return kFailure;
            return result(plugin->SetOptionElementValue(
                request->ParameterNumber, request->ElementNumber,
                ffFloatFromBits(request->NewParameterValue.UIntValue)));
        }
        case ffgl::kGetInputStatus:
            return result(plugin->GetInputStatus(index(input)));
        case ffgl::kSetTime:
            return pointer != nullptr
                       ? result(plugin->SetTime(*static_cast<const double*>(pointer)))
                       : kFailure;
        case ffgl::kConnect:
            return result(plugin->Connect());
        case ffgl::kDisconnect:
            return result(plugin->Disconnect());
        case ffgl::kResize:
            return result(plugin->Resize(static_cast<const FFGLViewportStruct*>(pointer)));
        case ffgl::kSetBeatInfo: {
            const auto* beat = static_cast<const SetBeatInfoStruct*>(pointer);
            return beat != nullptr ? result(plugin->SetBeatInfo(beat->bpm, beat->barPhase))
                                   : kFailure;
        }
        case ffgl::kSetHostInfo: {
            const auto* host = static_cast<const SetHostInfoStruct*>(pointer);
            return host != nullptr ? result(plugin->SetHostInfo(host->name, host->version))
                                   : kFailure;
        }
        case ffgl::kSetSampleRate:
            return result(plugin->SetSampleRate(index(input)));
        case ffgl::kEnablePluginCap:
            return result(plugin->EnablePluginCapability(index(input)));
        case ffgl::kGetParameterEvents: {
            auto* events = static_cast<GetParamEventsStruct*>(pointer);
            if (events == nullptr) return kFailure;
            // Reports that there are no events and leaves the events pointer as the host set it.
            events->numEvents = 0;
            return result(ffgl::kSuccess);
        }
        default:
            return kFailure;
    }
}

}  // namespace

// Exceptions must not cross into the host through the C interface, so whatever is thrown below
// becomes kFail. Unwinding releases locks and lets a guard restore the host's state on the way.
FFMixed Dispatch(FFUInt32 code, FFMixed input, FFInstanceID instance) {
    try {
        bool handled = false;
        FFMixed answer = describe(code, input, instance, handled);
        if (handled) return answer;
        CFFGLPlugin* plugin = liveInstance(instance);
        return plugin != nullptr ? act(code, input, plugin) : kFailure;
    } catch (...) {
        return kFailure;
    }
}

void SetLogCallback(FFLogFunction callback) {
    std::lock_guard lock(runtimeMutex());
    runtime().log = callback;
}

}  // namespace ffglex
