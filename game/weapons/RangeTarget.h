#pragma once

#include "engine/scene/Behaviour.h"

namespace sl {
class TextMesh;
}

namespace game {

class Health;

// A firing-range target: shows its health over the plate, falls flat when the health is gone
// and stands up again, healed, `resetDelay` seconds later.
class RangeTarget : public sl::Behaviour {
    SL_COMPONENT(RangeTarget)
public:
    sl::Handle<Health> health;
    sl::Handle<sl::SceneObject> plate;
    sl::Handle<sl::TextMesh> label;
    float resetDelay = 3.0f; // seconds
    bool down = false;

    void describe(sl::Describer& d) override;
    void StandUp();

protected:
    void update() override;

private:
    int mShown = -1;
};

} // namespace game
