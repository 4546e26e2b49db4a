#version 300 es
// One triangle over the whole target, on the far plane (so a depth test of LEQUAL lets it
// through only where nothing has been drawn).
out vec2 vNdc;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
