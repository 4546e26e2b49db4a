#pragma once

#include "game/weapons/Breakable.h"

#include "engine/scene/Behaviour.h"

namespace game {

// A breakable prop: bullets wear its strength down, and once it is below zero the intact prop
// gives way to its fractured copy, whose pieces fly apart.
class ObjectChang : public sl::Behaviour, public Breakable {
    SL_COMPONENT(ObjectChang)
public:
    sl::Handle<sl::SceneObject> orginalobj;
    sl::Handle<sl::SceneObject> Fracturobj;
    float Strength = 10;

    void describe(sl::Describer& d) override;
    void SpawnFracture(float damage) override;

private:
    bool mBroken = false;
};

} // namespace game
