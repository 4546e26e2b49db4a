/*
 * Sets the dive and swimup flags from the button's press and release.
 */
#include "game/player/SwimUp.h"

#include "game/player/Actionanim.h"
#include "game/player/Myplayer.h"

namespace game {

void SwimUp::onPointerDown(const sl::PointerEvent&) {
    Actionanim* a = Actionanim::Instance;
    if (a) a->dive = true;
    if (a && a->underwater && Myplayer::Instance) Myplayer::Instance->swimup = true;
}

// Clears swimup without asking about underwater, so surfacing during the press cannot leave it
// set.
void SwimUp::onPointerUp(const sl::PointerEvent&) {
    if (Actionanim::Instance) Actionanim::Instance->dive = false;
    if (Myplayer::Instance) Myplayer::Instance->swimup = false;
}

} // namespace game
