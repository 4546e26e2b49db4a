/*
 * Swaps the player between land and water as trigger contacts come and go. Both handlers drop
 * contacts not tagged Water, then let WaterContacts update the shared mContacts list and decide
 * whether the swap runs.
 */
#include "game/player/PlayerSwim.h"

#include "game/player/Actionanim.h"
#include "game/player/Myplayer.h"
#include "game/player/WaterContacts.h"

#include "engine/scene/SceneObject.h"

namespace game {

void PlayerSwim::describe(sl::Describer& d) {
    d.field("LandUI", LandUI);
    d.field("Water_UI", Water_UI);
}

void PlayerSwim::onTriggerEnter(sl::Component& other) {
    if (!other.object().compareTag("Water")) return;
    // While one volume is already touched, a second contact stops here, so Swim is not called
    // again.
    if (!WaterContacts::begin(mContacts, other)) return;
    if (Myplayer::Instance) Myplayer::Instance->Swim();
    if (sl::SceneObject* land = LandUI.get()) land->setActive(false);
    if (Actionanim::Instance) Actionanim::Instance->Crouchfree();
    if (sl::SceneObject* water = Water_UI.get()) water->setActive(true);
}

void PlayerSwim::onTriggerExit(sl::Component& other) {
    if (!other.object().compareTag("Water")) return;
    // Leaving one of two overlapping volumes stops here and the water controls stay.
    if (!WaterContacts::end(mContacts, other)) return;
    if (sl::SceneObject* land = LandUI.get()) land->setActive(true);
    if (sl::SceneObject* water = Water_UI.get()) water->setActive(false);
    if (Myplayer::Instance) Myplayer::Instance->NoSwim();
}

} // namespace game
