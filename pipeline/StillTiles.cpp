#include "pipeline/StillTiles.h"

#include "framework/PassDraw.h"

namespace pipeline {

namespace {

int tilesAcross(int pixels) {
    return (pixels + StillTiles::kTilePixels - 1) / StillTiles::kTilePixels;
}

// Reads the bound read framebuffer's red channel as tightly packed bytes into client memory,
// whatever pack state the host left (a row length or skip would move the rows out of `out`);
// puts that state back.
void readRedBytes(const Size& size, std::uint8_t* out) {
    static constexpr GLenum kStore[] = {GL_PACK_ALIGNMENT, GL_PACK_ROW_LENGTH, GL_PACK_SKIP_ROWS,
                                        GL_PACK_SKIP_PIXELS};
    static constexpr GLint kTight[] = {1, 0, 0, 0};
    GLint saved[4] = {};
    GLint packBuffer = 0;
    for (int i = 0; i < 4; ++i) {
        glGetIntegerv(kStore[i], &saved[i]);
        glPixelStorei(kStore[i], kTight[i]);
    }
    glGetIntegerv(GL_PIXEL_PACK_BUFFER_BINDING, &packBuffer);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    glReadPixels(0, 0, size.width, size.height, GL_RED, GL_UNSIGNED_BYTE, out);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, static_cast<GLuint>(packBuffer));
    for (int i = 0; i < 4; ++i) glPixelStorei(kStore[i], saved[i]);
}

}  // namespace

bool StillTiles::Ensure(const Size& grid) {
    if (grid == grid_ && flags_.IsAllocated()) return true;
    flags_.Release();
    grid_ = {};
    if (!flags_.Allocate(grid.width, grid.height, GL_R8, framework::TextureFilter::Nearest))
        return false;
    grid_ = grid;
    read_.assign(static_cast<std::size_t>(grid.width) * static_cast<std::size_t>(grid.height), 0);
    return true;
}

bool StillTiles::Run(FrameworkPrograms& programs, const StillTileInputs& in,
                     const ffglex::FFGLScreenQuad& quad) {
    runs_.clear();
    ffglex::FFGLShader& program = programs.stillTiles;
    if (!program.IsReady() || in.render.width <= 0 || in.render.height <= 0 ||
        in.field.width <= 0 || in.field.height <= 0)
        return false;
    if (!Ensure({tilesAcross(in.render.width), tilesAcross(in.render.height)})) return false;

    const float width = static_cast<float>(in.render.width);
    const float height = static_cast<float>(in.render.height);
    {
        ffglex::ScopedShaderBinding bind(program.GetGLID());
        ffglex::ScopedTextureUnits textures{{0, in.physicsField}};
        program.Set("physTex", 0);
        program.Set("tileUV", static_cast<float>(kTilePixels) / width,
                    static_cast<float>(kTilePixels) / height);
        // The taps' disc is round in picture heights; one field texel more covers the rounding of
        // the pixel's own position.
        program.Set("reachUV", kReach * height / width + 1.0f / static_cast<float>(in.field.width),
                    kReach + 1.0f / static_cast<float>(in.field.height));
        program.Set("deadZone", kDeadZone);
        framework::drawInto(flags_, quad);
    }
    {
        ffglex::ScopedFBOBinding bind(flags_.GetFBOID());
        readRedBytes(grid_, read_.data());
    }
    runs_ = tileRuns(read_, grid_, in.render, kTilePixels);
    return !runs_.empty();
}

void StillTiles::Release() {
    flags_.Release();
    grid_ = {};
    read_.clear();
    runs_.clear();
}

}  // namespace pipeline
