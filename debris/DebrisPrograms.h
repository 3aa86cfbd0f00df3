// The debris programs (simulation, atlas, composite, and the piece program of each material),
// compiled on first use under one failure latch: when any of them fails, all are freed and none
// is tried again until Free. The piece program is built once per material, with the material's
// shape and render values as constants, because a shader that branches on uniforms pays for every
// side on a CPU rasteriser, which runs both sides of a branch, and cannot fold terms that a
// material switches off.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "debris/MaterialPresets.h"
#include "sdk/FFGLShader.h"

namespace debris {

class DebrisPrograms {
public:
    struct Texts {
        std::string_view simulation;
        std::string_view pieces;     // fragment text of the piece program
        std::string_view pieceQuad;  // vertex text of the piece program
        std::string_view atlas;
        std::string_view composite;
    };
    // The fixed fragment texts of the debris passes.
    static Texts FixedTexts();

    // A text built for one material: after the version line, DEBRIS_MATERIAL defined as the
    // material's number and the material's shape (mShape) and render values (mLife, mTwinkle,
    // mAdditive, mQuant, mFlutW, mStretch, mExpand, mFlutA) as constants of the preset's exact
    // values.
    static std::string TextForMaterial(std::string_view text, Material material);

    // Makes sure the simulation, atlas and composite programs and the piece program of `material`
    // exist: compiles what is missing, in the order simulation, pieces, atlas,
    // composite, unless the latch is set. False when they are not all ready.
    bool Ensure(Material material, const Texts& texts = FixedTexts());
    // Frees the programs and clears the latch; safe to repeat.
    void Free();

    bool HasFailed() const { return failed_; }
    bool IsReady(Material material) const {
        return simulation.IsReady() && Pieces(material).IsReady() && atlas.IsReady() &&
               composite.IsReady();
    }
    ffglex::FFGLShader& Pieces(Material material);
    const ffglex::FFGLShader& Pieces(Material material) const;

    ffglex::FFGLShader simulation, atlas, composite;

private:
    void FreePrograms();

    std::array<ffglex::FFGLShader, framework::kMaterialCount> pieces_;

    bool failed_ = false;
};

}  // namespace debris
