#pragma once

#include "engine/scene/Behaviour.h"

#include <glm/vec3.hpp>

namespace game {

// Keeps the minimap camera above the player, looking straight down and turned with the
// player's heading, so that the player's forward points up on the map.
class MinMapFollow : public sl::Behaviour {
    SL_COMPONENT(MinMapFollow)
public:
    sl::Handle<sl::SceneObject> Player;
    glm::vec3 offset{0.0f};

    void describe(sl::Describer& d) override;

protected:
    void update() override;
};

} // namespace game
