// Framework entry point of the main effect program: rides the subject's inertia, runs the effect
// body, then applies relief shading, motion reveal and the brand overlay as switched on above.

#if FX_GENERIC_INERTIA
// Taps k = 1..8 of a golden-angle spiral (angle 2.39996 k, radius 0.04 sqrt(k / 8) picture
// heights) around the centre tap.
const vec2 kInertiaTaps[8] = vec2[8](
    vec2(-0.01042794, 0.00955291), vec2(0.00174839, -0.01992343), vec2(0.01490384, 0.01943902),
    vec2(-0.02785197, -0.00492625), vec2(0.02668161, -0.01697326), vec2(-0.00899231, 0.03345353),
    vec2(-0.01724631, -0.03320489), vec2(0.03757321, 0.01372057));
#endif

void main() {
    vec2 uv0 = i_uv / maxUV;
    fxUV = i_uv;
    fxUV0 = i_uv;
#if FX_GENERIC_INERTIA
    if (Inertia > 0.0) {
        vec2 Dm;
        if (fxInertiaPre > 0.5) {
            Dm = texture(inertiaField, clamp(uv0, 0.0, 1.0)).rg;
        } else {
            // Nine taps on a golden-angle spiral, the centre weighted twice.
            vec2 aspect = vec2(resolution.y / max(resolution.x, 1.0), 1.0);
            vec2 sum = 2.0 * inertiaD(uv0);
            for (int k = 0; k < 8; ++k) sum += inertiaD(uv0 + kInertiaTaps[k] * aspect);
            Dm = sum / 10.0;
        }
        float dl = length(Dm);
        if (dl > 0.02) Dm *= 0.02 / dl;
        // A body at rest must not jitter.
        Dm *= smoothstep(0.0015, 0.005, dl);
        fxUV = i_uv - Dm * Inertia * maxUV;
    }
#endif
    fxMainZav();
#if FX_MAKE_3D
    if (Studio_3D > 0.001) {
        // The lighting's saturation boost can lift colour above coverage: guard it again.
        fragColor = safePM(
            make3DPM(fragColor, uv0, Studio_3D * 0.9, Studio_3D * 0.6, Studio_3D * 0.7));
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
    fragColor = brandScreen(fragColor, uv0);
#endif
}
