/*
 * Turns contact with objects named "Water" into the dive and underwater flags on Actionanim:
 * WaterContacts keeps the list in mContacts, and the flags change only when its begin or end call
 * returns true.
 */
#include "game/player/DiveTrigger.h"

#include "game/player/Actionanim.h"
#include "game/player/WaterContacts.h"

#include "engine/scene/SceneObject.h"

namespace game {

void DiveTrigger::onTriggerEnter(sl::Component& other) {
    if (other.object().name != "Water") return;
    if (!WaterContacts::begin(mContacts, other)) return;
    if (Actionanim* a = Actionanim::Instance) {
        a->dive = true;
        a->underwater = true;
    }
}

void DiveTrigger::onTriggerExit(sl::Component& other) {
    if (other.object().name != "Water") return;
    if (!WaterContacts::end(mContacts, other)) return;
    if (Actionanim* a = Actionanim::Instance) {
        a->dive = false;
        a->underwater = false;
    }
}

} // namespace game
