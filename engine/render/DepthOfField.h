#pragma once

#include "engine/scene/Component.h"

namespace sl {

// A post-processing volume with a depth-of-field effect: while `active` (and the component
// enabled on an active object), things away from the focus distance blur. Drawn at graphics
// quality 1 and 2.
class DepthOfField : public Component {
    SL_COMPONENT(DepthOfField)
public:
    bool active = false;
    float focusDistance = 10.0f;  // metres from the camera, > 0
    float focusRange = 6.0f;      // metres around the focus that stay sharp, > 0
    float blurRadius = 4.0f;      // pixels at full blur, 0..16

    void describe(Describer& d) override;

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
};

} // namespace sl
