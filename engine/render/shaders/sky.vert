#version 300 es
// The sky's triangle over the whole target, on the far plane (a depth test of LEQUAL lets it
// through only where nothing has been drawn). The view ray to each corner is worked out here:
// points of the far plane are an affine function of the screen position, so the interpolated
// ray is the one each pixel would compute, and the fragment stage only normalises it.
uniform mat4 uInvViewProj;
uniform vec3 uCamPos;
out vec3 vRay;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
    vRay = far.xyz / far.w - uCamPos;
    gl_Position = vec4(p, 1.0, 1.0);
}
