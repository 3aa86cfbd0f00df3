// Relief pass entry point: the colour-independent relief terms of this frame at every texel of the
// relief targets, with the edge width and the shadow strength following Studio_3D.

void main() {
    FxReliefTerms t = fxReliefTerms(uv, Studio_3D * 0.6, Studio_3D * 0.7);
    fxPackRelief(t, reliefLightOut, reliefTubeOut, reliefEdgeOut);
}
