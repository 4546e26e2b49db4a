#version 300 es
precision highp float;
precision highp int;
precision highp sampler2D;
// The UI's fragment stage: the colour times the picture (a white texel where there is none), or
// for text the colour with the glyph atlas's red as its alpha. Nothing else is worked out for the
// HUD's many blended pixels; fully transparent texels are dropped.
in vec2 vUV;
in vec4 vColor;
out vec4 oColor;
uniform sampler2D uTex;
uniform int uText;
void main() {
    vec4 t = texture(uTex, vUV);
    vec4 base = uText == 1 ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
    if (base.a <= 0.002) discard;
    oColor = base;
}
