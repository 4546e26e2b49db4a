#pragma once

#include "engine/scene/Behaviour.h"

#include <glm/vec3.hpp>

namespace game {

// On a tracer template: the copy removes itself once it has stopped moving for `fadeTime`
// seconds (its trail has faded by then), or after `maxLifetime` whatever happens. The gun
// moves its tracers but never removes them.
class TracerFade : public sl::Behaviour {
    SL_COMPONENT(TracerFade)
public:
    float fadeTime = 0.2f;    // seconds, about the trail's point lifetime
    float maxLifetime = 4.0f; // seconds; a bullet lives 3 s at most

    void describe(sl::Describer& d) override;

protected:
    void start() override;
    void update() override;

private:
    glm::vec3 mLastPosition{0.0f};
    float mLastMove = 0;
    float mBorn = 0;
};

} // namespace game
