// Framework entry point of the main effect program: rides the subject's inertia, runs the effect
// body, then applies relief shading, motion reveal and the brand overlay as switched on above.

void main() {
    vec2 uv0 = i_uv / maxUV;
    fxUV = i_uv;
    fxUV0 = i_uv;
#if FX_GENERIC_INERTIA
    if (Inertia > 0.0) {
        // The pipeline low-passed, limited and rested the displacement once this frame.
        fxUV = i_uv - texture(inertiaField, clamp(uv0, 0.0, 1.0)).rg * Inertia * maxUV;
    }
#endif
    fxMainZav();
#if FX_MAKE_3D
    if (Studio_3D > 0.001) {
        // The relief pass computed this frame's terms at field resolution. The lighting's
        // saturation boost can lift colour above coverage: guard it again.
        fragColor = safePM(fxReliefShade(fragColor, uv0, Studio_3D * 0.9, fxReliefTermsRead(uv0)));
    }
#endif
#if FX_MOTION_REVEAL
    if (Motion_Mode > 0.5 && Motion > 0.001) {
        // Where nothing moves the untouched source shows through.
        float mv = smoothstep(0.02, 0.5, texture(revealField, i_uv).r);
        fragColor = mix(srcPM(uv0), fragColor, mix(1.0, mv, Motion));
    }
#endif
#if FX_BRAND
    // The overlay is not part of this framework: an effect that switches the brand overlay on
    // supplies brandScreen(colour, uv) in its body.
    fragColor = brandScreen(fragColor, uv0);
#endif
}
