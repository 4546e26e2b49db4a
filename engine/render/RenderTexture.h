#pragma once

#include <string>
#include <vector>

namespace sl {

// Named off-screen colour targets: a camera whose targetTexture names one draws into it, and a
// material texture or a UI sprite of the same name shows it (the minimap). A name a camera uses
// without a declaration gets 512 x 512.
class RenderTexture {
public:
    // Width and height in pixels, clamped to 16..4096. Redeclaring changes the size.
    static void declare(const std::string& name, int width, int height);
    static bool exists(const std::string& name);
    // False for an undeclared name.
    static bool size(const std::string& name, int& width, int& height);
    static std::vector<std::string> names();
};

} // namespace sl
