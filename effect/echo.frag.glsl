#version 410 core
// Echo feedback: the old echo fades, drifts and zooms every frame; on capture frames the live
// picture is laid over it. All colours are premultiplied. The switches in front of this text,
// put there when it is compiled, take the cheaper reads where they give the same values:
// WHOLE_TEXEL_ECHO when neither drift nor zoom moves the echo, so that every pixel reads its own
// texel of the old echo; WHOLE_TEXEL_INPUT when the picture is the target's size, so that every
// pixel reads its own texel of the picture; CAPTURE on capture frames, the only ones that read the
// picture at all.
uniform sampler2D inputTexture;
uniform sampler2D prevTex;
uniform vec2 maxUV;
uniform float fade;  // what the old echo keeps this frame
uniform vec2 drift;
uniform float zoom;
in vec2 uv;
out vec4 fragColor;

void main() {
#if WHOLE_TEXEL_ECHO
    vec4 prev = texelFetch(prevTex, ivec2(gl_FragCoord.xy), 0) * fade;
#else
    // Positive zoom samples a smaller region, so the echo grows; the content moves by +drift.
    vec2 puv = (uv - 0.5) * (1.0 - zoom * 0.012) + 0.5 - drift * 0.003;
    vec4 prev = texture(prevTex, puv) * fade;
    // Nothing is smeared in from beyond the border.
    if (any(lessThan(puv, vec2(0.0))) || any(greaterThan(puv, vec2(1.0)))) prev = vec4(0.0);
#endif
#if CAPTURE
#if WHOLE_TEXEL_INPUT
    vec4 cur = texelFetch(inputTexture, ivec2(gl_FragCoord.xy), 0);
#else
    vec4 cur = texture(inputTexture, uv * maxUV);
#endif
    vec4 echo = cur + prev * (1.0 - cur.a);
#else
    vec4 echo = prev;
#endif
    // A non-finite pixel starts again from transparent, so that it cannot stay in the feedback.
    fragColor = any(isnan(echo)) || any(isinf(echo)) ? vec4(0.0) : echo;
}
