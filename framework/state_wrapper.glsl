// Entry point of the state program: the effect's fxState over the visible picture.
void main() { fragColor = clamp(fxState(i_uv / maxUV), 0.0, 65000.0); }
