// Fixture of the debris GL tests: the production debris programs and targets, a quad, pictures
// that exist both as textures and as CPU images, and access to the piece state.
#pragma once

#include <vector>

#include "debris/DebrisPrograms.h"
#include "debris/DebrisSide.h"
#include "debris/PieceLayout.h"
#include "sdk/FFGLScreenQuad.h"
#include "tests/gl/CpuImage.h"
#include "tests/gl/DebrisReference.h"
#include "tests/gl/GLTestFixture.h"
#include "tests/gl/ProbeTest.h"

namespace gltest {

// A picture as an RGBA32F texture with linear filtering and as the CPU image it was made from.
struct Picture {
    explicit Picture(CpuImage picture);
    Sampler sampler() const;

    CpuImage image;
    Target texture;
};

inline constexpr int kPieceCount = debris::kPieces;

// Every piece dead, as a target that was never written.
std::vector<PieceState> deadPieces();

class DebrisTest : public GLTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the state of every piece into the read side.
    void loadState(const std::vector<PieceState>& pieces);
    std::vector<PieceState> readState() const;     // the read side
    std::vector<PieceState> writtenState() const;  // the write side

    debris::DebrisPrograms programs_;
    debris::DebrisTargets targets_;
    ffglex::FFGLScreenQuad quad_;
};

}  // namespace gltest
