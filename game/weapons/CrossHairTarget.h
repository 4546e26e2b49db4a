#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/LayerMask.h"

namespace sl {
class Camera;
}

namespace game {

// The aim point: kept every frame where the aim camera's centre ray meets the level (up to 1500
// units), or 1000 units ahead when it meets nothing. The drawn gun shoots at it.
class CrossHairTarget : public sl::Behaviour {
    SL_COMPONENT(CrossHairTarget)
public:
    sl::Handle<sl::Camera> maincamera; // the main camera, or the gun's scope camera while scoped
    sl::LayerMask layerMask;

    void describe(sl::Describer& d) override;
    void track();

protected:
    void update() override { track(); }
};

} // namespace game
