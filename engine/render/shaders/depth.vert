#version 300 es
layout(location = 0) in vec3 aPos;
// Per instance: the model matrix's columns.
layout(location = 6) in vec4 iModel0;
layout(location = 7) in vec4 iModel1;
layout(location = 8) in vec4 iModel2;
layout(location = 9) in vec4 iModel3;
uniform mat4 uViewProj;
void main() {
    gl_Position = uViewProj * mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPos, 1.0);
    // Casters nearer the sun than the map's near plane still cast: held on the plane, as the
    // desktop's depth clamp does (WebGL 2 has none).
    gl_Position.z = max(gl_Position.z, -gl_Position.w);
}
