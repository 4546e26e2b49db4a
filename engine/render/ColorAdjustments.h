#pragma once

#include "engine/scene/Component.h"

namespace sl {

// A post-processing volume that grades the picture of the screen cameras: `saturation` 1 leaves
// the colours as they are, 0 shows the picture in grey. While it is below 1 (and the component
// enabled on an active object) the frame goes through a full-screen pass, at every graphics
// quality. With several volumes the one enabled first is used.
class ColorAdjustments : public Component {
    SL_COMPONENT(ColorAdjustments)
public:
    float saturation = 1.0f; // 0..1

    void describe(Describer& d) override;

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
};

} // namespace sl
