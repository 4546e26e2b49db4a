#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
in vec4 vLight;
out vec4 oColor;
uniform int uMode;          // 0 lit, 1 unlit, 2 text (alpha from red), 3 terrain
uniform vec4 uColor;
uniform sampler2D uTex;
uniform int uUseTex;
uniform float uTexScale;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform float uAmbient;
uniform int uFog;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform vec3 uCamPos;
uniform sampler2D uShadowMap;
uniform int uShadows;
uniform vec3 uLayerColor[4];
float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float shadowAt(vec3 n) {
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (p.z > 1.0 || p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0) return 1.0;
    float bias = max(0.0015, 0.005 * (1.0 - max(0.0, dot(n, -uLightDir))));
    vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
    float s = 0.0;
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y)
            s += (p.z - bias > texture(uShadowMap, p.xy + vec2(x, y) * texel).r) ? 0.0 : 1.0;
    return s / 9.0;
}
void main() {
    vec4 base = uColor * vColor;
    if (uMode == 3) {
        vec4 w = vColor;
        w /= max(1e-4, w.x + w.y + w.z + w.w);
        vec3 c = uLayerColor[0] * w.x + uLayerColor[1] * w.y + uLayerColor[2] * w.z + uLayerColor[3] * w.w;
        c *= 0.9 + 0.2 * hash(floor(vWorld.xz * 2.0));
        base = vec4(c, 1.0) * uColor;
    }
    if (uUseTex == 1) {
        vec4 t = texture(uTex, vUV * uTexScale);
        if (uMode == 2) base.a *= t.r; else base *= t;
    }
    if (base.a <= 0.002) discard;
    vec3 col = base.rgb;
    if (uMode == 0 || uMode == 3) {
        vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
        if (dot(n, vNormal) < 0.0) n = -n;
        float diff = max(0.0, dot(n, -uLightDir));
        float sh = uShadows == 1 ? shadowAt(n) : 1.0;
        vec3 sky = mix(vec3(0.75, 0.8, 0.9), vec3(1.0), 0.5 + 0.5 * n.y);
        col = base.rgb * (uAmbient * sky + uLightColor * diff * sh);
    }
    if (uFog == 1) {
        float d = length(vWorld - uCamPos);
        float f = clamp(exp(-pow(uFogDensity * d, 2.0)), 0.0, 1.0);
        col = mix(uFogColor, col, f);
    }
    oColor = vec4(col, base.a);
}
