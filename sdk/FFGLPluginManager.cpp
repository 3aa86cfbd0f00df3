/*
 * Keeps the parameters in a vector whose positions are their indexes. Entries are only appended,
 * so an index keeps its meaning.
 */
#include "sdk/FFGLPluginManager.h"

ffglqs::Param* CFFGLPluginManager::GetParamInfo(FFUInt32 index) const {
    // Points at the parameter, not the vector slot, so later additions leave it valid.
    return index < params_.size() ? params_[index].get() : nullptr;
}

void CFFGLPluginManager::AddParam(std::shared_ptr<ffglqs::Param> param) {
    params_.push_back(std::move(param));
}

std::shared_ptr<ffglqs::Param> CFFGLPluginManager::FindParam(std::string_view name) const {
    for (const auto& param : params_)
        if (param->GetName() == name) return param;
    return {};
}

void CFFGLPluginManager::SetParamDisplayName(FFUInt32 index, std::string displayName) {
    if (index < params_.size()) params_[index]->SetDisplayName(std::move(displayName));
}
