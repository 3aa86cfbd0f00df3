// The hash of the debris programs: the simulation seeds pieces with it and the piece program
// draws its flicker from it, so both must give the same values.
// `precise` keeps the compiler from regrouping or fusing the hash's arithmetic, which would
// make its values differ from one driver to the next.
float h21(vec2 p) {
    precise vec2 q = fract(p * vec2(123.34, 456.21));
    precise float d = dot(q, q + 45.32);
    q += d;
    precise float r = q.x * q.y;
    return fract(r);
}
