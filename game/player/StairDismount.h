#pragma once

#include "engine/scene/Behaviour.h"

namespace sl {
class RigidBody;
}

namespace game {

class RagdollHelper;

// A scoring toy for a ragdoll character: a click throws the clicked body part, every hard
// impact of a part scores points with a floating text, and the space key makes it get up.
class StairDismount : public sl::Behaviour {
    SL_COMPONENT(StairDismount)
public:
    float impactEndTime = 0;
    sl::Handle<sl::RigidBody> impactTarget;
    glm::vec3 impact{0.0f};
    int score = 0;
    sl::Handle<sl::SceneObject> scoreTextTemplate;

    void describe(sl::Describer& d) override;
    // Points for a contact at this relative speed (m/s): nothing up to 4, else the speed
    // rounded half to even, times 100.
    static int pointsFor(float relativeSpeed);
    // Throws the body part under a screen point (pixels), as a click does.
    void throwAt(glm::vec2 pixel);

protected:
    void start() override;
    void update() override;

private:
    sl::Handle<RagdollHelper> mHelper; // the ragdoll it throws, found at start
};

} // namespace game
