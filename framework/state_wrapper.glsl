// Entry point of the state program: the effect's fxState over the visible picture.
// A non-finite value starts again from cleared, so that it cannot stay in the memory.
void main() {
    vec4 state = fxState(i_uv / maxUV);
    fragColor = any(isnan(state)) ? vec4(0.0) : clamp(state, 0.0, 65000.0);
}
