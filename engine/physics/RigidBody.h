#pragma once

#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"

namespace sl {

struct BodyRec;

// A simulated (or kinematic) body made of the colliders on its object and below. Settings are
// plain fields, applied at the next physics step; velocities and forces act at once on the
// simulated body. Units: kg, metres, seconds, degrees only where named.
//
// Transform sync: when game code moves the object's transform, the next physics step moves the
// body there (a kinematic body as its target, a dynamic body by teleporting it with its
// velocity kept); after the step a dynamic body writes its pose back into the transform.
class RigidBody : public Component {
    SL_COMPONENT(RigidBody)
public:
    float mass = 1.0f;         // kg, > 0
    float drag = 0.0f;         // linear damping, 1/s (velocity loses about drag*v per second)
    float angularDrag = 0.05f; // angular damping, 1/s
    bool useGravity = true;
    bool isKinematic = false;  // moved only by its transform / movePosition, pushes others
    bool freezeRotation = false;
    int constraints = RigidbodyConstraints::None;

    void describe(Describer& d) override;
    // Loaded data: one rigid body per object, and a simulated one needs a finite mass above 0.
    bool checkData(std::string& field, std::string& why) const override;

    // Linear velocity, m/s (world). Zero for a kinematic body.
    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& v);
    // Angular velocity, radians/s about world axes.
    glm::vec3 angularVelocity() const;
    void setAngularVelocity(const glm::vec3& w);
    // World position of the body's centre of mass (its object's origin).
    glm::vec3 position() const;

    // Forces act at the centre of mass; Force/Acceleration over the next physics step,
    // Impulse/VelocityChange at once. Ignored on kinematic bodies. Non-finite input is
    // rejected with a log line.
    void addForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void addTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    // A force at a world point: also turns the body.
    void addForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode = ForceMode::Force);
    // A push away from `centre`: force x (1 - d / radius) along the direction from centre to
    // the body, d = distance from centre to the nearest point of the body's bounds (nothing
    // beyond radius; radius <= 0 means no falloff). upwardsModifier lowers the centre by that
    // many metres for the direction, so the push lifts. Applied at the body's centre.
    void addExplosionForce(float force, const glm::vec3& centre, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    // Kinematic bodies: the pose to reach during the next physics step (contacts see the
    // motion as velocity). Dynamic bodies: a teleport at the next step keeping velocity.
    void movePosition(const glm::vec3& worldPos);
    void moveRotation(const glm::quat& worldRot);

    void sleep();
    void wakeUp();
    bool isSleeping() const;

    // Engine use.
    BodyRec* physicsRecord() const { return mRec; }
    void setPhysicsRecord(BodyRec* r) { mRec = r; }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;
    BodyRec* mRec = nullptr;
    // Before the body is in the world.
    glm::vec3 mPendingVelocity{0.0f};
    glm::vec3 mPendingAngular{0.0f};
    bool mPendingSleep = false;
};

} // namespace sl
