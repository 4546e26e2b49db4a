#pragma once

#include "engine/scene/Behaviour.h"

#include <vector>

namespace sl {
class Collider;
}

namespace game {

// An enemy's view cone. Every 0.2 s it looks for targets within `viewRadius` and half of
// `viewAngle` of its forward direction, and remembers the last target it saw (`player`, never
// cleared) and whether it sees one (`visble`, kept when nothing is in the cone).
class FieldOfView : public sl::Behaviour {
    SL_COMPONENT(FieldOfView)
public:
    float viewRadius = 10;  // metres
    float viewAngle = 90;   // degrees, full opening
    sl::LayerMask targetMask;
    sl::LayerMask obstacleMask;
    std::vector<sl::Handle<sl::SceneObject>> visibleTargets;
    sl::Handle<sl::SceneObject> player;
    bool visble = false;

    void describe(sl::Describer& d) override;

    sl::Routine FindTargetsWithDelay(float delay);
    void FindVisibleTargets();

protected:
    void start() override;

private:
    std::vector<sl::Collider*> mHits; // reused by every look
};

} // namespace game
