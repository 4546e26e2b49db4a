#version 300 es
precision highp float;
precision highp int;
precision highp sampler2D;
// A water surface: ripples, a sky reflection that grows at grazing angles, the sun's glint, and
// foam wherever the screen-space effect mask (uMask, e.g. the global "_WaterFXTexture") is drawn.
in vec3 vWorld;
out vec4 oColor;
uniform vec4 uColor;
uniform sampler2D uMask;
uniform int uHasMask;
uniform vec2 uScreen;       // the camera target's pixels; the mask covers it at any resolution
uniform float uTime;        // seconds
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform float uAmbient;
uniform vec3 uCamPos;
uniform vec3 uSkyColor;
uniform int uFog;
uniform vec3 uFogColor;
uniform float uFogK;        // density squared times log2(e), per square metre
uniform vec2 uFogRange;     // squared distances where the fog starts closing in, and is complete
float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1, 0)), u.x), mix(hash(i + vec2(0, 1)), hash(i + vec2(1, 1)), u.x), u.y);
}
void main() {
    vec2 p = vWorld.xz;
    vec3 n = normalize(vec3(0.06 * sin(p.x * 1.7 + uTime * 1.3) + 0.04 * sin((p.x + p.y) * 2.9 - uTime * 1.9),
                            1.0,
                            0.06 * cos(p.y * 1.9 + uTime * 1.1) + 0.04 * cos((p.x - p.y) * 3.3 + uTime * 1.7)));
    vec3 v = normalize(uCamPos - vWorld);
    float fresnel = pow(1.0 - max(0.0, dot(v, n)), 3.0);
    vec3 body = uColor.rgb * (uAmbient + 0.6 * max(0.0, dot(n, -uLightDir))) * uLightColor;
    vec3 col = mix(body, uSkyColor, 0.15 + 0.6 * fresnel);
    col += uLightColor * pow(max(0.0, dot(reflect(uLightDir, n), v)), 80.0) * 0.8;
    float alpha = mix(uColor.a, 1.0, fresnel * 0.5);
    if (uHasMask == 1) {
        // The mask says how much foam belongs here; moving grain breaks its edge into flecks.
        float m = texture(uMask, gl_FragCoord.xy / uScreen).r;
        float grain = noise(p * 2.4 + vec2(uTime * 0.35, -uTime * 0.25)) * 0.65 + noise(p * 7.0 - uTime * 0.6) * 0.35;
        float foam = smoothstep(0.12, 0.32, m - 0.55 * grain + 0.12) * min(1.0, m * 3.0);
        col = mix(col, vec3(0.94, 0.97, 1.0) * (uAmbient + 0.7 * uLightColor), foam * 0.92);
        alpha = mix(alpha, 0.95, foam);
    }
    if (uFog == 1) {
        vec3 e = vWorld - uCamPos;
        float d2 = dot(e, e);
        col = mix(uFogColor, col, min(exp2(-d2 * uFogK), 1.0 - smoothstep(uFogRange.x, uFogRange.y, d2)));
    }
    oColor = vec4(col, alpha);
}
