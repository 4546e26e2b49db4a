#pragma once

#include <string>

namespace sl {

// Stable small integer ids for shader property and global texture names ("_WaterFXTexture").
// The same name gives the same id for the life of the process.
class ShaderProperty {
public:
    static int toId(const std::string& name);
    // The name of an id, or "" for an id never handed out.
    static const std::string& nameOf(int id);
};

} // namespace sl
