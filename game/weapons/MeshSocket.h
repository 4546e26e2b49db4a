#pragma once

#include "engine/scene/Behaviour.h"

#include <string>

namespace game {

// An attach point on a bone of the character above it: a child object "socket<Id>" of that bone
// at `offset` and `rotation` (Euler degrees).
class MeshSocket : public sl::Behaviour {
    SL_COMPONENT(MeshSocket)
public:
    int socketId = 0;        // MeshSockets::SocketId
    std::string bone = "RightHand";
    glm::vec3 offset{0.0f};
    glm::vec3 rotation{0.0f};
    sl::Handle<sl::SceneObject> attachPoint;

    void describe(sl::Describer& d) override;
    // Makes t a child of the attach point, keeping its local pose.
    void Attach(sl::Transform& t);
    // Creates the attach point when it is not there yet; false when the bone cannot be found.
    bool ensureAttachPoint();

protected:
    void start() override { ensureAttachPoint(); }

private:
    bool mLogged = false;
};

} // namespace game
