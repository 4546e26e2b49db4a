#pragma once

#include "engine/scene/Behaviour.h"

#include <glm/gtc/quaternion.hpp>

#include <string>

namespace game {

// A door (bonnet, boot) swung about its object's local up axis by a bool parameter of the
// nearest Animator on its object or above: open while the parameter is set, shut otherwise.
class DoorHinge : public sl::Behaviour {
    SL_COMPONENT(DoorHinge)
public:
    std::string parameter = "Open";
    float openAngle = 70.0f; // degrees about local +y; negative swings the other way
    float speed = 180.0f;    // degrees per second
    float angle = 0.0f;      // the current opening, degrees

    void describe(sl::Describer& d) override;

protected:
    void awake() override;
    void lateUpdate() override;

private:
    glm::quat mShut{1, 0, 0, 0};
};

} // namespace game
