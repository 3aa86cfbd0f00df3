#include "pipeline/PhysicsFieldPass.h"

#include "framework/PassDraw.h"
#include "pipeline/InertiaLowPass.h"

namespace pipeline {

void runPhysicsField(FrameworkPrograms& programs, FieldSet& fields, const PhysicsFieldInputs& in,
                     const ffglex::FFGLScreenQuad& quad) {
    {
        // The window's terms once per texel: each tap of the window then reads one texel of them
        // instead of five of the signal.
        ffglex::FFGLShader& terms = programs.physicsSignal;
        ffglex::ScopedShaderBinding bind(terms.GetGLID());
        ffglex::ScopedTextureUnits textures{{0, fields.mask.Current().GetTextureID()},
                                            {1, fields.SpringField().GetTextureID()}};
        terms.Set("fieldTex", 0);
        terms.Set("physVTex", 1);
        terms.Set("fieldTexel", in.fieldTexel.x, in.fieldTexel.y);
        terms.Set("margin", FieldSet::kSignalMargin);
        terms.Set("dt", in.step);
        drawInto(fields.signalTerms, quad);
    }
    ffglex::FFGLShader& physics = programs.physics;
    {
        // One evaluation writes both results: the spring velocity into the spring field and the
        // body velocity with the displacement into the physics field.
        ffglex::ScopedShaderBinding bind(physics.GetGLID());
        ffglex::ScopedTextureUnits textures{{0, fields.mask.Current().GetTextureID()},
                                            {1, fields.PhysicsField().GetTextureID()},
                                            {2, fields.SpringField().GetTextureID()},
                                            {3, fields.signalTerms.GetTextureID()}};
        physics.Set("fieldTex", 0);
        physics.Set("physTex", 1);
        physics.Set("physVTex", 2);
        physics.Set("signalTex", 3);
        physics.Set("fieldTexel", in.fieldTexel.x, in.fieldTexel.y);
        physics.Set("dt", in.step);
        physics.Set("warm", fields.physics.Warm());
        physics.Set("inertia", in.inertia);
        const framework::MultiTargetFramebuffer& next = fields.physics.Next().framebuffer;
        ffglex::ScopedFBOBinding target(next.GetFBOID());
        glViewport(0, 0, next.GetWidth(), next.GetHeight());
        quad.Draw();
    }
    fields.physics.Flip();

    if (in.lowPass && fields.inertia.IsAllocated() && fields.inertiaScratch.IsAllocated())
        programs.inertiaLowPass.Run(
            {fields.PhysicsField().GetTextureID(), &fields.inertiaScratch, &fields.inertia}, quad);
}

}  // namespace pipeline
