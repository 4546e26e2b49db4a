/*
 * Keeps the character's bodies kinematic until the space key frees them.
 */
#include "game/player/RagdollScript.h"

#include "game/core/RagdollSwitch.h"

#include "engine/anim/Animator.h"
#include "engine/input/Input.h"

namespace game {

void RagdollScript::SetKinematic(bool newValue) { RagdollSwitch::setBodiesKinematic(object(), newValue); }

void RagdollScript::start() {
    SetKinematic(true);
    mAnimator = object().getComponent<sl::Animator>();
}

void RagdollScript::update() {
    if (!sl::Input::getKeyDown(sl::Key::Space)) return;
    SetKinematic(false);
    // A running Animator would go on posing the bones that physics now moves.
    if (sl::Animator* a = mAnimator.get()) a->setEnabled(false);
}

} // namespace game
