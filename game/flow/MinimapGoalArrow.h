#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace sl {
class Camera;
class RectTransform;
class SceneObject;
} // namespace sl

namespace game {

// An arrow at the minimap's edge pointing at the level's goal while the goal lies beyond what the
// map shows; hidden while the goal's own marker is on the map. The map turns with the player
// (MinMapFollow), so the arrow is placed in the player's frame: the player's forward is up. The
// map's reach is what the minimap camera sees of the ground from its height.
class MinimapGoalArrow : public sl::Behaviour {
    SL_COMPONENT(MinimapGoalArrow)
public:
    sl::Handle<sl::SceneObject> goal;
    sl::Handle<sl::SceneObject> player;
    sl::Handle<sl::Camera> mapCamera;
    float edge = 86.0f;     // pixels from the map's centre to where the arrow sits
    bool showing = false;   // the goal is off the map and the arrow points at it
    float bearing = 0.0f;   // degrees, the goal's direction on the map (0 up, 90 right)

    void describe(sl::Describer& d) override;
    void lateUpdate() override;

private:
    sl::Handle<sl::RectTransform> mRect;
    int mOctant = -1; // the arrow picture shown, in eighths of a turn
};

} // namespace game
