/*
 * Fills the identity records in the constructor and publishes the object through a file-level
 * pointer, which Registered() returns. CreateInstance() calls the stored factory and turns its
 * status and raw pointer into an owning pointer or null.
 */
#include "sdk/FFGLPluginInfo.h"

namespace {

// Set to null before any constructor runs, so a global record in another source file can register
// during loading without being reset afterwards.
const CFFGLPluginInfo* registered = nullptr;

// Copies byte by byte up to the field width, stopping after the first NUL has been copied; a text
// that fills the field has no terminator.
template <size_t N>
void fillField(char (&field)[N], const char* text) {
    // A null text copies nothing, leaving the zeros from the member initialiser.
    for (size_t i = 0; i < N && text != nullptr; ++i) {
        field[i] = text[i];
        if (text[i] == '\0') break;
    }
}

}  // namespace

CFFGLPluginInfo::CFFGLPluginInfo(Factory factory, const char* uniqueId, const char* name,
                                 FFUInt32 apiMajor, FFUInt32 apiMinor, FFUInt32 pluginMajor,
                                 FFUInt32 pluginMinor, FFUInt32 pluginType, const char* description,
                                 const char* about)
    : factory_(factory) {
    info_.APIMajorVersion = apiMajor;
    info_.APIMinorVersion = apiMinor;
    fillField(info_.PluginUniqueID, uniqueId);
    fillField(info_.PluginName, name);
    info_.PluginType = pluginType;
    extendedInfo_.PluginMajorVersion = pluginMajor;
    extendedInfo_.PluginMinorVersion = pluginMinor;
    extendedInfo_.Description = description;
    extendedInfo_.About = about;
    extendedInfo_.FreeFrameExtendedDataSize = 0;
    extendedInfo_.FreeFrameExtendedDataBlock = nullptr;
    // Only the address is kept, so the object must outlive its readers.
    registered = this;
}

std::unique_ptr<CFFGLPlugin> CFFGLPluginInfo::CreateInstance() const {
    CFFGLPlugin* instance = nullptr;
    if (factory_ == nullptr || factory_(&instance) != ffgl::kSuccess) {
        // A failing factory may already have stored an object; deleting null is harmless.
        delete instance;
        return nullptr;
    }
    return std::unique_ptr<CFFGLPlugin>(instance);
}

const CFFGLPluginInfo* CFFGLPluginInfo::Registered() {
    return registered;
}
