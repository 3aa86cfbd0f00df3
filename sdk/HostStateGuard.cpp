/*
 * Brackets a plugin call: the constructor copies the host's GL state into members and sets a plain
 * state, and the destructor writes the members back. The capability table and the pixel store
 * tables drive both directions; the other values are listed by hand, so one added to save needs
 * its match in the destructor. The host's context must be current, with its GL entry points
 * loaded, for the guard's whole life.
 */
#include "sdk/HostStateGuard.h"

namespace ffglex {

namespace {

// The capabilities saved and restored; all but the last are off while the plugin works.
constexpr std::array<GLenum, HostStateGuard::kCapabilities> kCapabilityList = {
    GL_BLEND,          GL_DEPTH_TEST,         GL_STENCIL_TEST,
    GL_CULL_FACE,      GL_SCISSOR_TEST,       GL_FRAMEBUFFER_SRGB,
    GL_COLOR_LOGIC_OP, GL_RASTERIZER_DISCARD, GL_PROGRAM_POINT_SIZE,
};
// Entries 0 to 7 are disabled during a call; GL_PROGRAM_POINT_SIZE at index 8 is only saved and
// restored. A new capability to be switched off must go before it.
constexpr std::size_t kCapabilitiesSwitchedOff = kCapabilityList.size() - 1;

// GL names for one transfer direction, so the same two functions serve pack and unpack. The buffer
// has two names: one to query the binding, one to bind.
struct PixelStoreNames {
    GLenum alignment, rowLength, skipRows, skipPixels, bufferBinding, bufferTarget;
};
constexpr PixelStoreNames kPack = {
    GL_PACK_ALIGNMENT,   GL_PACK_ROW_LENGTH,           GL_PACK_SKIP_ROWS,
    GL_PACK_SKIP_PIXELS, GL_PIXEL_PACK_BUFFER_BINDING, GL_PIXEL_PACK_BUFFER};
constexpr PixelStoreNames kUnpack = {
    GL_UNPACK_ALIGNMENT,   GL_UNPACK_ROW_LENGTH,           GL_UNPACK_SKIP_ROWS,
    GL_UNPACK_SKIP_PIXELS, GL_PIXEL_UNPACK_BUFFER_BINDING, GL_PIXEL_UNPACK_BUFFER};

// GL reports object names through GLint queries but takes them as GLuint.
GLuint name(GLint value) {
    return static_cast<GLuint>(value);
}

void setEnabled(GLenum capability, GLboolean on) {
    if (on) {
        glEnable(capability);
    } else {
        glDisable(capability);
    }
}

// A template because PixelStore is a private type of HostStateGuard, which a free function cannot
// name but can deduce.
template <typename Store>
void readPixelStore(const PixelStoreNames& names, Store& store) {
    glGetIntegerv(names.alignment, &store.alignment);
    glGetIntegerv(names.rowLength, &store.rowLength);
    glGetIntegerv(names.skipRows, &store.skipRows);
    glGetIntegerv(names.skipPixels, &store.skipPixels);
    glGetIntegerv(names.bufferBinding, &store.buffer);
}

template <typename Store>
void writePixelStore(const PixelStoreNames& names, const Store& store) {
    glPixelStorei(names.alignment, store.alignment);
    glPixelStorei(names.rowLength, store.rowLength);
    glPixelStorei(names.skipRows, store.skipRows);
    glPixelStorei(names.skipPixels, store.skipPixels);
    glBindBuffer(names.bufferTarget, name(store.buffer));
}

}  // namespace

// Saving must come first: neutralise reads the saved flags and samplers, and its changes would
// otherwise be recorded as the host's.
HostStateGuard::HostStateGuard() {
    save();
    neutralise();
}

void HostStateGuard::save() {
    frame_ = HostFrame::Current();
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer_);
    glGetIntegerv(GL_CURRENT_PROGRAM, &program_);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &activeUnit_);
    // The texture and sampler queries answer for the active unit, so the loop has to move it;
    // activeUnit_ is read before that for this reason.
    for (int unit = 0; unit < kUnits; ++unit) {
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &textures_[static_cast<std::size_t>(unit)]);
        glGetIntegerv(GL_SAMPLER_BINDING, &samplers_[static_cast<std::size_t>(unit)]);
    }
    glActiveTexture(static_cast<GLenum>(activeUnit_));
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray_);
    // Read while the host's vertex array is bound, since this binding belongs to it.
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &elementBuffer_);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer_);
    for (std::size_t i = 0; i < kCapabilityList.size(); ++i)
        enabled_[i] = glIsEnabled(kCapabilityList[i]);
    glGetIntegerv(GL_BLEND_SRC_RGB, &blending_.sourceRgb);
    glGetIntegerv(GL_BLEND_DST_RGB, &blending_.destinationRgb);
    glGetIntegerv(GL_BLEND_SRC_ALPHA, &blending_.sourceAlpha);
    glGetIntegerv(GL_BLEND_DST_ALPHA, &blending_.destinationAlpha);
    glGetIntegerv(GL_BLEND_EQUATION_RGB, &blending_.equationRgb);
    glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &blending_.equationAlpha);
    glGetFloatv(GL_BLEND_COLOR, blending_.colour.data());
    glGetIntegerv(GL_SCISSOR_BOX, scissorBox_.data());
    glGetBooleanv(GL_COLOR_WRITEMASK, colorMask_.data());
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask_);
    glGetIntegerv(GL_POLYGON_MODE, polygonMode_.data());
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColor_.data());
    readPixelStore(kPack, pack_);
    readPixelStore(kUnpack, unpack_);
}

void HostStateGuard::neutralise() const {
    for (std::size_t i = 0; i < kCapabilitiesSwitchedOff; ++i)
        if (enabled_[i]) glDisable(kCapabilityList[i]);
    // A bound sampler overrides the texture's own filter and wrap settings.
    for (int unit = 0; unit < kUnits; ++unit)
        if (samplers_[static_cast<std::size_t>(unit)] != 0) glBindSampler(name(unit), 0);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    // The defaults of PixelStore are GL's initial values and no unpack buffer; with one bound, an
    // upload would take its data pointer as an offset into that buffer.
    writePixelStore(kUnpack, PixelStore{});
}

HostStateGuard::~HostStateGuard() {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frame_.framebuffer);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, name(readFramebuffer_));
    frame_.ApplyViewport();
    glUseProgram(name(program_));
    for (int unit = 0; unit < kUnits; ++unit) {
        const auto i = static_cast<std::size_t>(unit);
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
        glBindTexture(GL_TEXTURE_2D, name(textures_[i]));
        glBindSampler(name(unit), name(samplers_[i]));
    }
    glActiveTexture(static_cast<GLenum>(activeUnit_));
    // The element buffer is state of the vertex array: bind it back with the host's array bound.
    glBindVertexArray(name(vertexArray_));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, name(elementBuffer_));
    glBindBuffer(GL_ARRAY_BUFFER, name(arrayBuffer_));
    // Sets each one either way, as a pass may have turned on what the host had off.
    for (std::size_t i = 0; i < kCapabilityList.size(); ++i)
        setEnabled(kCapabilityList[i], enabled_[i]);
    glBlendFuncSeparate(static_cast<GLenum>(blending_.sourceRgb),
                        static_cast<GLenum>(blending_.destinationRgb),
                        static_cast<GLenum>(blending_.sourceAlpha),
                        static_cast<GLenum>(blending_.destinationAlpha));
    glBlendEquationSeparate(static_cast<GLenum>(blending_.equationRgb),
                            static_cast<GLenum>(blending_.equationAlpha));
    glBlendColor(blending_.colour[0], blending_.colour[1], blending_.colour[2],
                 blending_.colour[3]);
    glScissor(scissorBox_[0], scissorBox_[1], scissorBox_[2], scissorBox_[3]);
    glColorMask(colorMask_[0], colorMask_[1], colorMask_[2], colorMask_[3]);
    glDepthMask(depthMask_);
    // The query gave front and back modes, but the core profile sets both at once, so the first
    // serves.
    glPolygonMode(GL_FRONT_AND_BACK, static_cast<GLenum>(polygonMode_[0]));
    glClearColor(clearColor_[0], clearColor_[1], clearColor_[2], clearColor_[3]);
    writePixelStore(kPack, pack_);
    writePixelStore(kUnpack, unpack_);
}

}  // namespace ffglex
