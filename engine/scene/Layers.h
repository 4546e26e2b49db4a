#pragma once

#include "engine/scene/LayerMask.h"

#include <initializer_list>
#include <string>

namespace sl {

// The 32 named layers. 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water" and 5 "UI"
// are built in; the rest are named by the project (see Layers::installGameLayers in the app).
class Layers {
public:
    static constexpr int kCount = 32;
    static constexpr int kIgnoreRaycast = 2;
    // -1 when no layer has that name.
    static int nameToLayer(const std::string& name);
    // "" for an unnamed layer or one out of range.
    static const std::string& layerToName(int layer);
    static void setName(int layer, const std::string& name);
    // A mask of the named layers; unknown names are left out.
    static LayerMask getMask(std::initializer_list<const char*> names);
    static void resetToDefaults();
};

} // namespace sl
