// The quickstart base of an effect plugin: exactly one video input.
#pragma once

#include "sdk/Plugin.h"

namespace ffglqs {

class Effect : public Plugin {
public:
    // `supportTopLeftTextureOrientation`: whether the host may hand over top-left-origin textures.
    explicit Effect(bool supportTopLeftTextureOrientation);
};

}  // namespace ffglqs
