#version 300 es
precision highp float;
precision highp int;
precision highp sampler2D;
in vec2 vNdc;
out vec4 oColor;
uniform sampler2D uScene;
uniform sampler2D uDepth;
uniform int uDof;
uniform float uNear;
uniform float uFar;
uniform float uFocus;
uniform float uRange;
uniform float uRadius;
uniform float uSaturation;
float linearDepth(vec2 uv) {
    float z = texture(uDepth, uv).r * 2.0 - 1.0;
    return (2.0 * uNear * uFar) / (uFar + uNear - z * (uFar - uNear));
}
void main() {
    vec2 uv = vNdc * 0.5 + 0.5;
    vec4 c = texture(uScene, uv);
    if (uDof == 1) {
        float d = linearDepth(uv);
        float coc = clamp((abs(d - uFocus) - uRange * 0.5) / max(0.01, uRange), 0.0, 1.0) * uRadius;
        if (coc > 0.3) {
            vec2 texel = 1.0 / vec2(textureSize(uScene, 0));
            vec4 sum = c;
            float wsum = 1.0;
            for (int i = 0; i < 16; ++i) {
                float a = float(i) * 2.39996;
                float r = sqrt(float(i) / 16.0 + 0.03) * coc;
                vec2 o = vec2(cos(a), sin(a)) * r * texel;
                sum += texture(uScene, uv + o);
                wsum += 1.0;
            }
            c = sum / wsum;
        }
    }
    float grey = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    oColor = vec4(mix(vec3(grey), c.rgb, uSaturation), 1.0);
}
