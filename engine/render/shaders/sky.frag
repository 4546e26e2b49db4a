#version 300 es
precision highp float;
precision highp int;
precision highp sampler2D;
// The sky: a gradient from the horizon to the top, the sun's disc and glow. Below the horizon
// it turns to the fog colour, so that fully fogged ground meets it without an edge.
in vec3 vRay;
out vec4 oColor;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
void main() {
    vec3 dir = normalize(vRay);
    vec3 c = dir.y > 0.0 ? mix(uHorizon, uTop, pow(dir.y, 0.6)) : mix(uHorizon, uGround, min(1.0, -dir.y * 1.5));
    float s = max(0.0, dot(dir, -uLightDir));
    c += uLightColor * (pow(s, 900.0) * 0.9 + pow(s, 12.0) * 0.12);
    oColor = vec4(c, 1.0);
}
