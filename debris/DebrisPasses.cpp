#include "debris/DebrisPasses.h"

#include "debris/LayerBlending.h"
#include "framework/PassDraw.h"
#include "sdk/ScopedBindings.h"

namespace debris {

namespace {

// Texture units of the simulation pass.
constexpr GLuint kSimSource = 0, kSimState0 = 1, kSimState1 = 2, kSimState2 = 3, kSimState3 = 7,
                 kSimPhysics = 4, kSimMask = 5, kSimMotion = 6;
// Texture units of the atlas pass.
constexpr GLuint kAtlasSource = 0, kAtlasPrevious = 1, kAtlasState0 = 2, kAtlasState2 = 3;
// Vertices of a piece's quad strip: an octagon, or a box and its last corner repeated.
constexpr GLsizei kPieceQuadVertices = 8;
// Texture units of the piece pass: the source, the atlas, then state 0..3.
constexpr GLuint kPiecesSource = 0, kPiecesAtlas = 1, kPiecesState0 = 2;
// Texture units of the composite pass: the source, then the piece layers.
constexpr GLuint kCompositeSource = 0, kCompositeLayer0 = 1;

void setSampler(ffglex::FFGLShader& program, const char* name, GLuint unit) {
    program.Set(name, static_cast<int>(unit));
}

// The read side's four state textures on the units from `first`, as s0Tex .. s3Tex.
void bindStates(ffglex::FFGLShader& program, ffglex::ScopedTextureUnits& textures,
                const DebrisTargets& targets, GLuint first) {
    static constexpr const char* kNames[] = {"s0Tex", "s1Tex", "s2Tex", "s3Tex"};
    for (int i = 0; i < 4; ++i) {
        const GLuint unit = first + static_cast<GLuint>(i);
        textures.Bind(unit, targets.Current().state[i].GetTextureID());
        setSampler(program, kNames[i], unit);
    }
}

// Every piece's quad and floor-shadow quad, in piece order, blended into the cleared layers: the
// pieces in front of the subject with the floor shadows into their framebuffer, then the pieces
// behind into theirs.
void drawPieces(DebrisPrograms& programs, const DebrisTargets& targets, const PieceLayers& layers,
                const RenderInputs& in) {
    ffglex::FFGLShader& pieces = programs.Pieces(in.material);
    ffglex::ScopedShaderBinding use(pieces.GetGLID());
    ffglex::ScopedTextureUnits textures{
        {kPiecesSource, in.source},
        {kPiecesAtlas, targets.Current().atlas.GetTextureID()},
    };
    bindStates(pieces, textures, targets, kPiecesState0);
    setSampler(pieces, "fxTex", kPiecesSource);
    setSampler(pieces, "atlasTex", kPiecesAtlas);
    // The material's values are constants of its program.
    pieces.Set("viewSize", static_cast<float>(layers.Width()), static_cast<float>(layers.Height()));
    pieces.Set("lastDt", in.step);
    pieces.Set("aspect", in.aspect);
    pieces.Set("ptime", in.clock);

    const LayerBlending blending;
    glBindVertexArray(layers.VertexArray());
    for (const PieceLayers::Side side : {PieceLayers::kInFront, PieceLayers::kBehind}) {
        ffglex::ScopedFBOBinding into(layers.Framebuffer(side));
        glViewport(0, 0, layers.Width(), layers.Height());
        // Clearing a draw buffer the framebuffer leaves out does nothing.
        static constexpr GLfloat kTransparent[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        for (int layer = 0; layer < PieceLayers::kLayers; ++layer)
            glClearBufferfv(GL_COLOR, layer, kTransparent);
        pieces.Set("pieceSide", static_cast<int>(side));
        // Instances draw in order: piece i's quad is blended over piece i - 1's. The floor
        // shadows' instances follow the pieces' in front.
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, kPieceQuadVertices,
                              side == PieceLayers::kInFront ? 2 * kPieces : kPieces);
    }
    glBindVertexArray(0);
}

// The layers over and under the effect's output into the output framebuffer.
void composite(DebrisPrograms& programs, const PieceLayers& layers, const RenderInputs& in,
               const ffglex::FFGLScreenQuad& quad) {
    static constexpr const char* kNames[PieceLayers::kLayers] = {
        "frontTex", "backTex", "glowFrontShadowTex", "glowBackTex"};
    ffglex::FFGLShader& program = programs.composite;
    ffglex::ScopedShaderBinding use(program.GetGLID());
    ffglex::ScopedTextureUnits textures{{kCompositeSource, in.source}};
    setSampler(program, "fxTex", kCompositeSource);
    for (int layer = 0; layer < PieceLayers::kLayers; ++layer) {
        const GLuint unit = kCompositeLayer0 + static_cast<GLuint>(layer);
        textures.Bind(unit, layers.Texture(layer));
        setSampler(program, kNames[layer], unit);
    }
    program.Set("viewOrigin", static_cast<float>(in.viewport[0]),
                static_cast<float>(in.viewport[1]));

    ffglex::ScopedFBOBinding output(in.framebuffer);
    glViewport(in.viewport[0], in.viewport[1], in.viewport[2], in.viewport[3]);
    quad.Draw();
}

}  // namespace

void runSimulation(DebrisPrograms& programs, const DebrisTargets& targets,
                   const SimulationInputs& in, const ffglex::FFGLScreenQuad& quad) {
    ffglex::FFGLShader& sim = programs.simulation;
    ffglex::ScopedShaderBinding use(sim.GetGLID());
    const bool useMotion = in.motionField != 0;
    ffglex::ScopedTextureUnits textures{
        {kSimSource, in.source},
        {kSimState0, targets.Current().state[0].GetTextureID()},
        {kSimState1, targets.Current().state[1].GetTextureID()},
        {kSimState2, targets.Current().state[2].GetTextureID()},
        {kSimState3, targets.Current().state[3].GetTextureID()},
        {kSimPhysics, in.physicsField},
        {kSimMask, in.maskField},
        {kSimMotion, useMotion ? in.motionField : in.maskField},
    };
    setSampler(sim, "fxTex", kSimSource);
    setSampler(sim, "s0Tex", kSimState0);
    setSampler(sim, "s1Tex", kSimState1);
    setSampler(sim, "s2Tex", kSimState2);
    setSampler(sim, "s3Tex", kSimState3);
    setSampler(sim, "physTex", kSimPhysics);
    setSampler(sim, "fieldTex", kSimMask);
    setSampler(sim, "motionTex", kSimMotion);

    const MaterialPreset& m = in.preset;
    sim.Set("useMotion", useMotion ? 1.0f : 0.0f);
    sim.Set("mSizeBy", m.sizeBy);
    sim.Set("mRest", m.rest);
    sim.Set("mFric", m.fric);
    sim.Set("mCollide", in.collide);
    sim.Set("mFloor", in.ground);
    sim.Set("dt", in.step);
    sim.Set("amount", in.amount);
    sim.Set("inertia", in.inertia);
    sim.Set("seed", in.seed);
    sim.Set("aspect", in.aspect);
    sim.Set("mG", m.g);
    sim.Set("mTau", m.tau);
    sim.Set("mInherit", m.inherit);
    sim.Set("mPop", m.pop);
    sim.Set("mSpin", m.spin);
    sim.Set("mLife", m.life);
    sim.Set("mSizeMin", m.sizeMin);
    sim.Set("mSizeMax", m.sizeMax);
    sim.Set("mSpawn", m.spawn);
    sim.Set("mDrip", m.drip);
    sim.Set("mTurb", m.turb);
    for (int stage = 0; stage < DebrisSide::kStages; ++stage) {
        sim.Set("stage", static_cast<float>(stage));
        framework::drawInto(targets.Next().state[stage], quad);
    }
}

void runAtlas(DebrisPrograms& programs, const DebrisTargets& targets, GLuint source, float aspect,
              const ffglex::FFGLScreenQuad& quad) {
    ffglex::FFGLShader& atlas = programs.atlas;
    ffglex::ScopedShaderBinding use(atlas.GetGLID());
    ffglex::ScopedTextureUnits textures{
        {kAtlasSource, source},
        {kAtlasPrevious, targets.Current().atlas.GetTextureID()},
        {kAtlasState0, targets.Next().state[0].GetTextureID()},
        {kAtlasState2, targets.Next().state[2].GetTextureID()},
    };
    setSampler(atlas, "fxTex", kAtlasSource);
    setSampler(atlas, "prevAtlas", kAtlasPrevious);
    setSampler(atlas, "s0Tex", kAtlasState0);
    setSampler(atlas, "s2Tex", kAtlasState2);
    atlas.Set("aspect", aspect);
    framework::drawInto(targets.Next().atlas, quad);
}

void runRender(DebrisPrograms& programs, const DebrisTargets& targets, const PieceLayers& layers,
               const RenderInputs& in, const ffglex::FFGLScreenQuad& quad) {
    drawPieces(programs, targets, layers, in);
    composite(programs, layers, in, quad);
}

}  // namespace debris
