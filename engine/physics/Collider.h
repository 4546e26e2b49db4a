#pragma once

#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"

#include <array>
#include <cstdint>

namespace sl {

class RigidBody;
struct ShapeData;
struct ColliderRec;

// Base of every collision shape component. A collider joins the physics world while it is
// enabled and its object is active. It belongs to the nearest enabled RigidBody on its object
// or above it (a compound of all such colliders); without one it is static geometry.
// A trigger reports enter/exit to the behaviours instead of pushing bodies apart.
class Collider : public Component {
public:
    // A trigger collides with nothing and reports onTriggerEnter/Exit. May change at run time
    // (picked up at the next physics step).
    bool isTrigger = false;

    // The body this collider is part of, or nullptr for static geometry. Valid after the
    // collider joined the world (the next physics step or query after it was enabled).
    RigidBody* attachedRigidbody() const;
    // World-space bounds of the shape; an empty box at the object when not in the world.
    Bounds bounds() const;

    void describe(Describer& d) override;

    // Engine use: fills `out` with the Bullet shape for this collider at the given world scale.
    // False (with a log line) when the data is unusable.
    virtual bool buildShape(ShapeData& out, const glm::vec3& scale) const = 0;
    // Engine use: the shape's offset from the object's origin, object space (before scale).
    virtual glm::vec3 shapeCenter() const { return glm::vec3(0.0f); }
    // Engine use: the numbers whose change means the shape must be rebuilt.
    virtual std::array<float, 8> shapeParams() const = 0;
    // Engine use: whether this shape may be part of a moving body (meshes and terrain may not).
    virtual bool supportsBodies() const { return true; }

    // Engine use: the world's record, null while outside the world.
    ColliderRec* physicsRecord() const { return mRec; }
    void setPhysicsRecord(ColliderRec* r) { mRec = r; }
    // Engine use: when this collider first joined its scene's world (1, 2, ...; 0 before). Kept
    // while it is switched off, so that a collider switched off and on keeps its place.
    std::uint64_t physicsOrder() const { return mOrder; }
    void setPhysicsOrder(std::uint64_t order) { mOrder = order; }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    ColliderRec* mRec = nullptr;
    std::uint64_t mOrder = 0;
};

} // namespace sl
