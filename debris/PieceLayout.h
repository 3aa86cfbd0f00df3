// How the debris pieces are laid out across the state and atlas textures: the one
// definition of these numbers. The debris programs read them from the prelude built from here
// (piecePrelude), so a program and the code that sizes its textures cannot disagree.
#pragma once

#include <string_view>

namespace debris {

// Piece i is texel (i, 0) of every state texture.
inline constexpr int kPieces = 96;
// The atlas holds one tile per piece, piece i at column i % kAtlasColumns of row i / kAtlasColumns.
inline constexpr int kAtlasColumns = 12;
inline constexpr int kAtlasRows = 8;

static_assert(kAtlasColumns * kAtlasRows == kPieces, "one atlas tile per piece");

// The numbers above as GLSL constants (kPieces, kAtlasGrid), one line each,
// written when the plugin is compiled.
std::string_view piecePrelude();

}  // namespace debris
