#include "framework/EffectDescription.h"

#include <utility>

namespace framework {

namespace {

DefaultsProfile profileFromNumber(int number) {
    switch (number) {
        case 1:
            return DefaultsProfile::PersonLumaKey;
        case 2:
            return DefaultsProfile::FullFrameAlpha;
        default:
            return DefaultsProfile::PersonAlpha;
    }
}

// A body that reads the body velocity or the inertia field (a plain, case-sensitive substring,
// comments included) displaces its own coordinates.
bool handlesInertiaItself(const std::string& body) {
    return body.find("bodyVel") != std::string::npos || body.find("inertia") != std::string::npos;
}

}  // namespace

EffectDescription describeEffect(std::string body, int withRelief, int autoMaterial,
                                 int defaultsProfile) {
    const bool genericInertia = !handlesInertiaItself(body);
    return {
        .body = std::move(body),
        .relief = withRelief != 0,
        .autoMaterial = materialFromNumber(autoMaterial),
        .defaultsProfile = profileFromNumber(defaultsProfile),
        .genericInertia = genericInertia,
    };
}

}  // namespace framework
