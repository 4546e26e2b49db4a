#include "game/inventory/ObjectChang.h"

#include "engine/scene/Scene.h"

namespace game {

void ObjectChang::describe(sl::Describer& d) {
    d.field("orginalobj", orginalobj);
    d.field("Fracturobj", Fracturobj);
    d.field("Strength", Strength, {0, 1000000, "N"});
    d.op("SpawnFracture", [this](float damage) { SpawnFracture(damage); });
}

void ObjectChang::SpawnFracture(float damage) {
    Strength -= damage;
    // Zero strength still holds; a prop shatters once, however many bullets are in flight.
    if (Strength >= 0 || mBroken) return;
    mBroken = true;
    const sl::SceneObject* tpl = Fracturobj.get();
    glm::vec3 at{0.0f};
    glm::quat rot{1, 0, 0, 0};
    if (tpl) {
        at = tpl->transform().position();
        rot = tpl->transform().rotation();
    }
    if (sl::SceneObject* o = orginalobj.get(); o && !o->destroyed()) scene().destroy(*o);
    if (!tpl) return;
    sl::SceneObject& pieces = scene().instantiate(*tpl, at, rot);
    pieces.setActive(true);
    // The pieces' own behaviour throws them apart.
    for (const auto& c : pieces.components())
        if (c->findOperation("Explode")) {
            c->callOperation("Explode");
            break;
        }
}

} // namespace game
