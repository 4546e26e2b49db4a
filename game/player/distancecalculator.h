#pragma once

#include "engine/physics/RaycastHit.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/LayerMask.h"

namespace game {

class Myplayer;

// Ground sensor: the height of the sensor above the ground, measured every frame by a ray.
class distancecalculator : public sl::Behaviour {
    SL_COMPONENT(distancecalculator)
public:
    static inline distancecalculator* instance = nullptr;

    float distan = 0;
    sl::LayerMask layerMask = sl::LayerMask::all();
    sl::Handle<Myplayer> playeScrip;
    sl::RaycastHit hits;

    void describe(sl::Describer& d) override;

protected:
    void awake() override;
    void onDestroy() override;
    void update() override;
};

} // namespace game
