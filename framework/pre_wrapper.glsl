// Entry point of the pre program: the effect's fxPre over the visible picture.
void main() { fragColor = clamp(fxPre(i_uv / maxUV), -65000.0, 65000.0); }
