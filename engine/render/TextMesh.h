#pragma once

#include "engine/scene/Component.h"

#include <string>

namespace sl {

// Text drawn in the world at its object (floating score texts, labels). It faces the camera
// when `faceCamera` is set, else it lies in the object's x/y plane.
class TextMesh : public Component {
    SL_COMPONENT(TextMesh)
public:
    std::string text;
    Color color;
    float characterSize = 0.25f;   // metres of line height
    int alignment = 1;             // 0 left, 1 centre, 2 right of the object's position
    bool faceCamera = true;
    // A camera that would draw the lines smaller than this many pixels high leaves the text out:
    // far labels are unreadable and crowd one another where several stand on one line of sight
    // (a magnifying scope brings them back). 0 draws the text at any size.
    float minPixelHeight = 0.0f;

    void describe(Describer& d) override;

protected:
    // Listed in the scene's EnabledSet<TextMesh> while enabled and active.
    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    int mSetSlot = -1;
};

} // namespace sl
