#include "game/player/RagdollScript.h"

#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"

#include <vector>

namespace game {

void RagdollScript::SetKinematic(bool newValue) {
    std::vector<sl::RigidBody*> bodies;
    object().getComponentsInChildren(bodies);
    for (sl::RigidBody* b : bodies) b->isKinematic = newValue;
}

void RagdollScript::update() {
    if (!sl::Input::getKeyDown(sl::Key::Space)) return;
    SetKinematic(false);
    if (auto* a = object().getComponent<sl::Animator>()) a->setEnabled(false);
}

} // namespace game
