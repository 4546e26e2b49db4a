#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace sl {

class RigidBody;
struct JointRec;

// Base of the joints: ties the RigidBody on this object to `connectedBody` (or to the world
// when that is empty). The joint exists in the simulation while it is enabled and both bodies
// are in the world; it is rebuilt when they come back. The two bodies do not collide.
class Joint : public Component {
public:
    Handle<RigidBody> connectedBody;
    glm::vec3 anchor{0.0f};        // object space of this body, metres
    glm::vec3 axis{1.0f, 0.0f, 0.0f}; // object space; the hinge axis / the twist axis

    void describe(Describer& d) override;
    bool checkData(std::string& field, std::string& why) const override;
    // Whether the joint currently acts in the simulation.
    bool isActive() const { return mRec != nullptr && mBuilt; }

    // Engine use.
    JointRec* physicsRecord() const { return mRec; }
    void setPhysicsRecord(JointRec* r) { mRec = r; }
    void setBuilt(bool b) { mBuilt = b; }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    JointRec* mRec = nullptr;
    bool mBuilt = false;
};

} // namespace sl
