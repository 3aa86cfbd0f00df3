// The plugin's description as the host queries it: the parameter table and the input counts.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/Param.h"

class CFFGLPluginManager {
public:
    virtual ~CFFGLPluginManager() = default;

    FFUInt32 GetMinInputs() const { return minInputs_; }
    FFUInt32 GetMaxInputs() const { return maxInputs_; }
    bool SupportsTopLeftTextureOrientation() const { return topLeftOrientation_; }

    FFUInt32 GetNumParams() const { return static_cast<FFUInt32>(params_.size()); }
    // Null when the index is out of range.
    ffglqs::Param* GetParamInfo(FFUInt32 index) const;

protected:
    void SetMinInputs(FFUInt32 count) { minInputs_ = count; }
    void SetMaxInputs(FFUInt32 count) { maxInputs_ = count; }
    void SetTopLeftTextureOrientationSupport(bool supported) { topLeftOrientation_ = supported; }

    // Takes the next index.
    void AddParam(std::shared_ptr<ffglqs::Param> param);
    // The first parameter whose name matches byte for byte; empty when there is none.
    std::shared_ptr<ffglqs::Param> FindParam(std::string_view name) const;
    void SetParamDisplayName(FFUInt32 index, std::string displayName);

private:
    FFUInt32 minInputs_ = 0;
    FFUInt32 maxInputs_ = 0;
    bool topLeftOrientation_ = false;
    std::vector<std::shared_ptr<ffglqs::Param>> params_;
};
