#version 300 es
// The scene program's vertex stage. Lighting is worked out here, once per vertex and held flat
// over each triangle (the faceted look, and no per-pixel lighting cost): the sky's ambient from
// above and from the ground, a fill light from the side opposite the sun, and the sun itself,
// whose share the fragment stage scales by the shadow.
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
#ifdef SKINNED
// A skinned mesh: four joints (numbers into uJoints, as floats) and their weights per vertex;
// uJoints takes the model's bind space to the object's space in the bones' current pose.
layout(location = 4) in vec4 aJoints;
layout(location = 5) in vec4 aWeights;
uniform mat4 uJoints[32];
#endif
// Per instance (or one value for a whole draw): the model matrix's columns, the normal matrix's
// columns (xyz) and the colour tint.
layout(location = 6) in vec4 iModel0;
layout(location = 7) in vec4 iModel1;
layout(location = 8) in vec4 iModel2;
layout(location = 9) in vec4 iModel3;
layout(location = 10) in vec4 iNormal0;
layout(location = 11) in vec4 iNormal1;
layout(location = 12) in vec4 iNormal2;
layout(location = 13) in vec4 iColor;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform int uMode;          // 0 lit, 1 unlit, 2 text (alpha from red), 3 terrain
uniform vec3 uLightDir;     // the sun's direction of travel
uniform vec3 uLightColor;
uniform float uAmbient;
uniform float uFill;
uniform vec3 uSkyAmbient;   // sky light from straight above
uniform vec3 uGroundAmbient; // light bounced from below
uniform vec3 uLayerColor[4];
out vec3 vWorld;
out vec2 vUV;
out vec4 vColor;
out vec3 vShadowCoord;
flat out vec3 vAmbientLight;
flat out vec3 vSunLight;
float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
void main() {
#ifdef SKINNED
    mat4 skin = uJoints[int(aJoints.x + 0.5)] * aWeights.x + uJoints[int(aJoints.y + 0.5)] * aWeights.y +
                uJoints[int(aJoints.z + 0.5)] * aWeights.z + uJoints[int(aJoints.w + 0.5)] * aWeights.w;
    vec3 pos = (skin * vec4(aPos, 1.0)).xyz;
    vec3 normal = mat3(skin) * aNormal;
#else
    vec3 pos = aPos;
    vec3 normal = aNormal;
#endif
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 w = model * vec4(pos, 1.0);
    vWorld = w.xyz;
    vUV = aUV;
    vec4 base = iColor * aColor;
    if (uMode == 3) {
        vec4 k = aColor / max(1e-4, aColor.x + aColor.y + aColor.z + aColor.w);
        vec3 c = uLayerColor[0] * k.x + uLayerColor[1] * k.y + uLayerColor[2] * k.z + uLayerColor[3] * k.w;
        c *= 0.9 + 0.2 * hash(floor(w.xz * 0.5));
        base = vec4(c, 1.0) * iColor;
    }
    vColor = base;
    vAmbientLight = vec3(1.0);
    vSunLight = vec3(0.0);
    if (uMode == 0 || uMode == 3) {
        vec3 n = normalize(mat3(iNormal0.xyz, iNormal1.xyz, iNormal2.xyz) * normal);
        vec3 toSun = -uLightDir;
        vec3 toFill = normalize(vec3(-toSun.x, 0.35, -toSun.z) + vec3(0.0, 1e-3, 0.0));
        vec3 hemi = mix(uGroundAmbient, uSkyAmbient, 0.5 + 0.5 * n.y);
        vAmbientLight = uAmbient * hemi + uFill * max(0.0, dot(n, toFill)) * uSkyAmbient;
        vSunLight = uLightColor * max(0.0, dot(n, toSun));
    }
    vShadowCoord = (uLightViewProj * w).xyz * 0.5 + 0.5;
    gl_Position = uViewProj * w;
}
