#pragma once

#include "engine/scene/Behaviour.h"

#include <vector>

namespace sl {
class MeshRenderer;
}

namespace game {

class Myplayer;

// A swimmer's wake: the meshes of its object and its children draw into the water-effect mask
// (foam around the swimmer) only while the swimmer is at the surface.
class WaterWake : public sl::Behaviour {
    SL_COMPONENT(WaterWake)
public:
    sl::Handle<Myplayer> swimmer;

    void describe(sl::Describer& d) override;

protected:
    void start() override;
    void lateUpdate() override;

private:
    std::vector<sl::Handle<sl::MeshRenderer>> mRenderers;
};

} // namespace game
