#version 410 core
// Debris composite: lays the piece layers over and under the effect output into valid
// premultiplied colour. From the top: the pieces in front of the subject, their glow, the effect
// output, the pieces behind the subject, their glow and the floor shadow.
in vec2 uv;
out vec4 fragColor;

uniform sampler2D fxTex;
uniform sampler2D frontTex;            // premultiplied pieces in front
uniform sampler2D backTex;             // premultiplied pieces behind
uniform sampler2D glowFrontShadowTex;  // rgb: glow in front; a: floor shadow
uniform sampler2D glowBackTex;         // rgb: glow behind
uniform vec2 viewOrigin;  // the output's lower left corner in its framebuffer, in pixels

float brightest(vec3 c) {
    return max(max(c.r, c.g), c.b);
}

void main() {
    vec4 f = texture(fxTex, uv);
    ivec2 at = ivec2(gl_FragCoord.xy - viewOrigin);
    vec4 front = texelFetch(frontTex, at, 0);
    vec4 back = texelFetch(backTex, at, 0);
    vec4 glowFrontShadow = texelFetch(glowFrontShadowTex, at, 0);
    vec3 glowB = texelFetch(glowBackTex, at, 0).rgb;
    vec3 glowF = glowFrontShadow.rgb;
    float floorShadow = glowFrontShadow.a;

    vec4 gB = vec4(glowB, clamp(brightest(glowB), 0.0, 1.0));
    vec4 gF = vec4(glowF, clamp(brightest(glowF), 0.0, 1.0));
    vec4 behind = back + gB * (1.0 - back.a);
    behind += vec4(0.0, 0.0, 0.0, floorShadow) * (1.0 - behind.a);
    // The effect output lies over the pieces behind the subject and the floor shadow.
    vec4 res = f + behind * (1.0 - f.a);
    vec4 infront = front + gF * (1.0 - front.a);
    vec4 o = infront + res * (1.0 - infront.a);
    float a = clamp(o.a, 0.0, 1.0);
    fragColor = vec4(clamp(o.rgb, vec3(0.0), vec3(a)), a);
}
