/*
 * Compiles an effect's program variants into a map and hands out the one a frame asks for, falling
 * back to the first, required variant.
 */
#include "framework/MainPrograms.h"

#include "sdk/ShaderText.h"

namespace framework {

bool MainPrograms::Compile(std::span<const MainVariant> variants, const TextOf& textOf) {
    if (variants.empty()) return false;
    required_ = variants.front();
    for (const MainVariant& variant : variants) {
        // The index operator creates the entry before compiling, so a failed optional variant is
        // still found later; hence the IsReady test in Program.
        const bool compiled =
            programs_[variant].Compile(ffglqs::effectVertexText(), textOf(variant));
        if (!compiled && variant == required_) return false;
    }
    return true;
}

ffglex::FFGLShader& MainPrograms::Program(const MainVariant& variant) {
    const auto found = programs_.find(variant);
    if (found != programs_.end() && found->second.IsReady()) return found->second;
    return programs_[required_];
}

void MainPrograms::Free() {
    for (auto& [variant, program] : programs_) program.FreeGLResources();
}

}  // namespace framework
