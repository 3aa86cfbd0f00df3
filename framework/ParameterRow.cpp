/*
 * Maps each parameter group to its display name, as a view of a string literal that stays valid
 * for the whole run.
 */
#include "framework/ParameterRow.h"

namespace framework {

std::string_view groupName(ParameterGroup group) {
    switch (group) {
        case ParameterGroup::Echo:
            return "Echo";
        case ParameterGroup::Look:
            return "Look";
        case ParameterGroup::Motion:
            return "Motion";
        case ParameterGroup::Relief:
            return "Relief";
        case ParameterGroup::Debris:
            return "Debris";
        case ParameterGroup::Mask:
            return "Mask";
        case ParameterGroup::Render:
            return "Render";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "";
}

}  // namespace framework
