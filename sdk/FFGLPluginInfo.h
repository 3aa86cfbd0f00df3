// The plugin's identity records and its factory. Exactly one exists per library, made while the
// library loads; the dispatcher reads it through CFFGLPluginInfo::Registered().
#pragma once

#include <memory>

#include "sdk/FFGLPlugin.h"

class CFFGLPluginInfo {
public:
    using Factory = FFResult (*)(CFFGLPlugin** instance);

    CFFGLPluginInfo(Factory factory, const char* uniqueId, const char* name, FFUInt32 apiMajor,
                    FFUInt32 apiMinor, FFUInt32 pluginMajor, FFUInt32 pluginMinor,
                    FFUInt32 pluginType, const char* description, const char* about);

    const PluginInfoStruct* GetPluginInfo() const { return &info_; }
    const PluginExtendedInfoStruct* GetPluginExtendedInfo() const { return &extendedInfo_; }
    // A new instance, or null when the factory fails.
    std::unique_ptr<CFFGLPlugin> CreateInstance() const;

    static const CFFGLPluginInfo* Registered();

private:
    PluginInfoStruct info_{};
    PluginExtendedInfoStruct extendedInfo_{};
    Factory factory_;
};
