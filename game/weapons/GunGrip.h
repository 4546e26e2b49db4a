#pragma once

#include "engine/scene/Handle.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace sl {
class SceneObject;
class Transform;
} // namespace sl

namespace game {

// Where a pair of hands holds a gun, read from the gun's parts: the right palm on "Grip", the
// left palm on "Support" when the gun has one, else under "Handguard", else under the front of
// "Receiver", else (a pistol) cupped round the right hand at the grip's left side. A part drawn
// as a scaled primitive is measured by its scale; a model's empty socket ("Support") is the palm
// point itself. Positions are world metres; rotations are the hand bone's world rotation (its -y
// along the fingers, +z along the gun's barrel).
class GunGrip {
public:
    struct Hold {
        glm::vec3 palm{0.0f};
        glm::quat rotation{1, 0, 0, 0};
    };

    // The gun's parts a hold is read from, found by name once (a part the gun lacks reads absent).
    struct Parts {
        sl::Handle<sl::SceneObject> grip, support, handguard, receiver;
    };
    static Parts partsOf(const sl::Transform& gun);

    // The right hand's hold; false when the gun has no "Grip" (the gun's origin is used then).
    static bool right(const sl::Transform& gun, Hold& out) { return right(gun, partsOf(gun), out); }
    static bool right(const sl::Transform& gun, const Parts& parts, Hold& out);
    // The left hand's hold.
    static Hold left(const sl::Transform& gun) { return left(gun, partsOf(gun)); }
    static Hold left(const sl::Transform& gun, const Parts& parts);
    // The wrist (hand bone origin) that puts a palm lying at `palmOffset` in the hand's space on
    // the hold.
    static glm::vec3 wrist(const Hold& h, const glm::vec3& palmOffset) { return h.palm - h.rotation * palmOffset; }

    // A pair of arms: shoulder (upper arm bone) positions in world metres, the palm points in
    // the hand bones' space, and shoulder-to-wrist reach with the arm straight.
    struct Arms {
        glm::vec3 leftShoulder{0.0f}, rightShoulder{0.0f};
        glm::vec3 leftPalm{0.0f}, rightPalm{0.0f};
        float leftReach = 1.0f, rightReach = 1.0f;
    };
    // Moves `carrier` (the gun or its parent; not a parent of the shoulders) back along the
    // gun's barrel until the left hand reaches its hold, and towards the right shoulder until
    // the right hand reaches the grip, by at most `maxPull` metres.
    static void pullIntoReach(sl::Transform& carrier, const sl::Transform& gun, const Parts& parts, const Arms& arms,
                              float maxPull);
};

} // namespace game
