#pragma once

#include <string_view>

namespace sl {

// The GLSL sources of the renderer, kept as files in engine/render/shaders/ and compiled into
// the binary by the build (so the game needs no shader files at run time).
class ShaderSource {
public:
    // The source of a shader file ("main.vert", "sky.frag"...), or nullptr when there is none.
    static const char* get(std::string_view fileName);
};

} // namespace sl
