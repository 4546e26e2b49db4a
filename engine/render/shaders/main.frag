#version 300 es
precision highp float;
precision highp int;
precision highp sampler2D;
precision highp sampler2DShadow;
// The scene program's fragment stage: texture, the sun's shadow, the brightness floor and fog.
// Built twice: with OPAQUE defined it never discards, so the depth test can run before it.
in vec3 vWorld;
in vec2 vUV;
in vec4 vColor;
in vec3 vShadowCoord;
flat in vec3 vAmbientLight;
flat in vec3 vSunLight;
out vec4 oColor;
uniform int uMode;          // 0 lit, 1 unlit, 2 text (alpha from red), 3 terrain
uniform sampler2D uTex;
uniform int uUseTex;
uniform float uTexScale;
uniform int uFog;
uniform vec3 uFogColor;
uniform float uFogK;        // density squared times log2(e), per square metre
uniform vec2 uFogRange;     // squared distances where the fog starts closing in, and is complete
uniform vec3 uCamPos;
uniform sampler2DShadow uShadowMap;
uniform int uShadows;       // 1: the sun casts shadows
uniform vec2 uShadowFade;   // squared distances over which shadows fade out
uniform float uFloor;       // the least light a lit face gets
float sunShadow(float d2) {
    vec3 p = vShadowCoord;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    p.z -= 0.0008;
    // One compared, bilinearly filtered tap: a 2x2 soft edge for the price of one lookup.
    float s = texture(uShadowMap, p);
    return mix(s, 1.0, smoothstep(uShadowFade.x, uShadowFade.y, d2));
}
void main() {
    vec4 base = vColor;
    if (uUseTex == 1) {
        vec4 t = texture(uTex, vUV * uTexScale);
        if (uMode == 2) base.a *= t.r; else base *= t;
    }
#ifndef OPAQUE
    if (base.a <= 0.002) discard;
#endif
    vec3 v = vWorld - uCamPos;
    float d2 = dot(v, v);
    vec3 col = base.rgb;
    if (uMode == 0 || uMode == 3) {
        vec3 light = vAmbientLight;
        // The lookup only where it can change anything: faces the sun reaches, within the
        // shadowed distance.
        if (uShadows > 0 && d2 < uShadowFade.y && (vSunLight.r + vSunLight.g + vSunLight.b) > 0.0)
            light += vSunLight * sunShadow(d2);
        else
            light += vSunLight;
        col *= max(light, vec3(uFloor));
    }
    if (uFog == 1) {
        float f = min(exp2(-d2 * uFogK), 1.0 - smoothstep(uFogRange.x, uFogRange.y, d2));
        col = mix(uFogColor, col, f);
    }
    oColor = vec4(col, base.a);
}
