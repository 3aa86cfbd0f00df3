/*
 * Moves piece state between CPU vectors, one entry per piece, and the four textures of a debris
 * side, one texel per piece. Setup builds the programs and targets these transfers and the tests
 * rely on; loading fills the current side, while reading can take either side.
 */
#include "tests/gl/DebrisTest.h"

#include <utility>

namespace gltest {

namespace {

std::vector<PieceState> stateOf(const debris::DebrisSide& side) {
    std::vector<PieceState> pieces(kPieceCount);
    for (int s = 0; s < 4; ++s) {
        const std::vector<Pixel> texels = readTarget(side.state[s]);
        // Turns textures into pieces: texel 5 of texture 2 becomes entry 2 of piece 5.
        for (int i = 0; i < kPieceCount; ++i)
            pieces[static_cast<size_t>(i)][s] = texels[static_cast<size_t>(i)];
    }
    return pieces;
}

}  // namespace

Picture::Picture(CpuImage picture)
    : image(std::move(picture)), texture(image.width(), image.height()) {
    texture.upload(image.texels());
}

Sampler Picture::sampler() const {
    // The sampler keeps a pointer to this picture, so the picture must outlive it and stay in
    // place.
    return [this](float u, float v) { return image.sample(u, v); };
}

std::vector<PieceState> deadPieces() {
    return std::vector<PieceState>(kPieceCount, PieceState{});
}

void DebrisTest::SetUp() {
    GLTest::SetUp();
    ASSERT_TRUE(quad_.Initialise());
    // Ensure builds a material's pieces program on first use, so asking for each one here makes a
    // broken shader fail in setup.
    for (int number = 0; number < framework::kMaterialCount; ++number)
        ASSERT_TRUE(programs_.Ensure(framework::materialFromNumber(number)))
            << "material " << number;
    ASSERT_TRUE(targets_.Allocate());
}

void DebrisTest::TearDown() {
    programs_.Free();
    targets_.Release();
    quad_.Release();
    GLTest::TearDown();
}

void DebrisTest::loadState(const std::vector<PieceState>& pieces) {
    // The upload below reads kPieceCount texels from each vector, so a shorter list would be read
    // past its end.
    ASSERT_EQ(pieces.size(), static_cast<size_t>(kPieceCount));
    for (int s = 0; s < 4; ++s) {
        std::vector<Pixel> texels;
        for (const PieceState& piece : pieces) texels.push_back(piece[s]);
        glBindTexture(GL_TEXTURE_2D, targets_.Current().state[s].GetTextureID());
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kPieceCount, 1, GL_RGBA, GL_FLOAT, texels.data());
        glBindTexture(GL_TEXTURE_2D, 0);
    }
}

std::vector<PieceState> DebrisTest::readState() const {
    return stateOf(targets_.Current());
}

std::vector<PieceState> DebrisTest::writtenState() const {
    return stateOf(targets_.Next());
}

}  // namespace gltest
