#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

#include <glm/vec3.hpp>

namespace game {

// A plain chase camera: every physics step it closes part of the distance to the target's
// point at `offset` (in the target's own frame) and turns part of the way to its rotation.
class CameraFollow : public sl::Behaviour {
    SL_COMPONENT(CameraFollow)
public:
    glm::vec3 offset{0.0f};
    sl::Handle<sl::SceneObject> target;
    float translateSpeed = 0;
    float rotationSpeed = 0;

    void describe(sl::Describer& d) override;

protected:
    void physicsStep() override;
};

} // namespace game
