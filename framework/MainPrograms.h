// The compiled variants of an effect's main program, one GL program per MainVariant. Underneath,
// the process-wide program cache shares each linked program between instances of one context, so
// a variant the SDK compiled already costs no compile here.
#pragma once

#include <functional>
#include <map>
#include <span>
#include <string>

#include "framework/MainVariant.h"
#include "sdk/FFGLShader.h"

namespace framework {

class MainPrograms {
public:
    // The complete fragment text (with the SDK header) of a variant.
    using TextOf = std::function<std::string(const MainVariant&)>;

    // Compiles `variants` with the SDK's effect vertex program. The first is required: false when
    // it fails. A later one that fails is left out.
    bool Compile(std::span<const MainVariant> variants, const TextOf& textOf);
    // The program of `variant` when it compiled, else the required one (empty before Compile).
    ffglex::FFGLShader& Program(const MainVariant& variant);
    void Free();

private:
    std::map<MainVariant, ffglex::FFGLShader> programs_;
    MainVariant required_;
};

}  // namespace framework
