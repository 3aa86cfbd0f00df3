// The layers the debris pieces are drawn into before they are laid over the effect output: four
// RGBA16F textures of the output's size (in front, behind, glow in front with the floor shadow,
// glow behind; debris_pieces.frag.glsl), and the empty vertex array the attribute-less piece
// quads are drawn with. Reallocated when the output size changes. The layers are split between two
// framebuffers, one for the pieces in front of the subject with the floor shadows and one for
// those behind it, each drawing into its own two layers: a piece's fragments then blend into the
// two layers it can change, not into all four.
#pragma once

#include <GL/glew.h>

#include <array>
#include <cassert>

namespace debris {

class PieceLayers {
public:
    static constexpr int kLayers = 4;
    // The framebuffers: the pieces in front with their glow and the floor shadows, and the pieces
    // behind with their glow.
    enum Side { kInFront, kBehind };
    static constexpr int kSides = 2;

    PieceLayers() = default;
    // GL objects go in Release, while the context is current.
    ~PieceLayers() { assert(framebuffers_[kInFront] == 0 && vertexArray_ == 0); }
    PieceLayers(const PieceLayers&) = delete;
    PieceLayers& operator=(const PieceLayers&) = delete;

    // Makes the layers width x height. False when they cannot be allocated.
    bool Ensure(int width, int height);
    // Deletes everything; safe to repeat.
    void Release();

    GLuint Framebuffer(Side side) const { return framebuffers_[side]; }
    GLuint Texture(int layer) const { return textures_[static_cast<std::size_t>(layer)]; }
    GLuint VertexArray() const { return vertexArray_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    bool Allocate(int width, int height);

    int width_ = 0;
    int height_ = 0;
    std::array<GLuint, kSides> framebuffers_{};
    std::array<GLuint, kLayers> textures_{};
    GLuint vertexArray_ = 0;
};

}  // namespace debris
