#pragma once

#include "engine/render/GlApi.h"

namespace sl {

// Shader programs built from the embedded shader files (ShaderSource).
class GlProgram {
public:
    // Compiles and links a vertex and a fragment shader file ("main.vert", "main.frag").
    // `defines` lines ("#define X 1\n") go right after each source's #version line.
    // Returns 0 with a log line naming the file when a source is missing or does not compile.
    static GLuint build(const char* vertexFile, const char* fragmentFile, const char* defines = "");
};

} // namespace sl
