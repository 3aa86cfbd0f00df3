#version 410 core
// Echo feedback: the old echo fades, drifts and zooms every frame; on capture frames the live
// picture is laid over it. All colours are premultiplied.
uniform sampler2D inputTexture;
uniform sampler2D prevTex;
uniform vec2 maxUV;
uniform float decay;
uniform vec2 drift;
uniform float zoom;
uniform float capture;
in vec2 uv;
out vec4 fragColor;

void main() {
    // Positive zoom samples a smaller region, so the echo grows; the content moves by +drift.
    vec2 puv = (uv - 0.5) * (1.0 - zoom * 0.012) + 0.5 - drift * 0.003;
    float keep = max(decay, 0.0);
    vec4 prev = texture(prevTex, puv) * mix(pow(keep, 0.15), keep, capture);
    // Nothing is smeared in from beyond the border.
    if (any(lessThan(puv, vec2(0.0))) || any(greaterThan(puv, vec2(1.0)))) prev = vec4(0.0);
    vec4 cur = texture(inputTexture, uv * maxUV);
    vec4 echo = capture > 0.5 ? cur + prev * (1.0 - cur.a) : prev;
    // A non-finite pixel starts again from transparent, so that it cannot stay in the feedback.
    fragColor = any(isnan(echo)) || any(isinf(echo)) ? vec4(0.0) : echo;
}
