/*
 * Mirrors the button's pressed state into the dive and swimdown flags of the Actionanim and
 * Myplayer instances, skipping whichever is absent; releasing clears both.
 */
#include "game/player/SwimDown.h"

#include "game/player/Actionanim.h"
#include "game/player/Myplayer.h"

namespace game {

void SwimDown::onPointerDown(const sl::PointerEvent&) {
    if (Actionanim::Instance) Actionanim::Instance->dive = true;
    if (Myplayer::Instance) Myplayer::Instance->swimdown = true;
}

void SwimDown::onPointerUp(const sl::PointerEvent&) {
    if (Actionanim::Instance) Actionanim::Instance->dive = false;
    if (Myplayer::Instance) Myplayer::Instance->swimdown = false;
}

} // namespace game
