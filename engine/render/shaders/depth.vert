#version 300 es
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() {
    gl_Position = uViewProj * uModel * vec4(aPos, 1.0);
    // Casters nearer the sun than the map's near plane still cast: held on the plane, as the
    // desktop's depth clamp does (WebGL 2 has none).
    gl_Position.z = max(gl_Position.z, -gl_Position.w);
}
