#pragma once

// OpenGL for the renderer. The desktop loads OpenGL 3.3 core through epoxy; the web build draws
// with WebGL 2, which is OpenGL ES 3.0 (Emscripten's GLES 3 headers). Renderer code keeps to the
// calls and enums both have; the few that differ are behind `__EMSCRIPTEN__` where they are used.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
