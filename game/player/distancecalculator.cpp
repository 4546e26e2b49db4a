/*
 * Measures the height above the ground with a downward ray and derives two player flags from it:
 * grounded after a jump, and a fall high enough to hurt.
 */
#include "game/player/distancecalculator.h"

#include "game/player/Myplayer.h"

#include "engine/physics/Physics.h"

namespace game {

void distancecalculator::describe(sl::Describer& d) {
    d.field("distan", distan, {-1e9, 1e9, "m"});
    d.field("layerMask", layerMask);
    d.field("playeScrip", playeScrip);
}

void distancecalculator::awake() { instance = this; }

void distancecalculator::onDestroy() {
    if (instance == this) instance = nullptr;
}

void distancecalculator::update() {
    float h;
    if (Myplayer::Instance && Myplayer::Instance->swimming) {
        // No ray is cast while swimming; the last measured height stands.
        h = distan;
    } else {
        // A miss within 20 m also leaves the last height in place.
        if (sl::Physics::raycast(scene(), transform().position(), glm::vec3(0, -1, 0), 20.0f, hits, layerMask,
                                 sl::QueryTriggers::Ignore))
            distan = hits.distance;
        h = distan;
        // Being near the ground is not enough: a jump that has not yet left it must not be ended
        // at take-off.
        if (h < 0.15f && playeScrip && playeScrip->jumpHasLeftGround()) playeScrip->Grounded = true;
    }
    // The flag is only raised here, never cleared.
    if (h > 3.0f && Myplayer::Instance) Myplayer::Instance->falldamagge = true;
}

} // namespace game
