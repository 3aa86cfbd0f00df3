#include "debris/PieceTiles.h"

namespace debris {

namespace {

int tilesCovering(int pixels) {
    return (pixels + PieceTiles::kTilePixels - 1) / PieceTiles::kTilePixels;
}

}  // namespace

bool PieceTiles::Ensure(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    const int columns = tilesCovering(width), rows = tilesCovering(height);
    if (target_.IsAllocated() && target_.GetWidth() == columns && target_.GetHeight() == rows)
        return true;
    target_.Release();
    // Read texel by texel; every texel is written by the tile pass before it is read.
    return target_.Allocate(columns, rows, GL_RGBA32F, framework::TextureFilter::Nearest);
}

}  // namespace debris
