#pragma once

#include "engine/scene/Component.h"

namespace sl {

// A group of rig constraints: every RigConstraint on this object or below it is scaled by
// `weight` (0..1). A disabled rig switches its constraints off.
class Rig : public Component {
    SL_COMPONENT(Rig)
public:
    float weight = 1.0f;
    void describe(Describer& d) override;
};

} // namespace sl
