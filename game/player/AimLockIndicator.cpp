/*
 * Reads the player's lock flag in every lateUpdate and passes the matching colour and text to the
 * widgets. A missing player counts as unlocked, and either widget may be absent.
 */
#include "game/player/AimLockIndicator.h"

#include "game/player/Myplayer.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

void AimLockIndicator::describe(sl::Describer& d) {
    d.field("player", player);
    d.field("image", image);
    d.field("label", label);
    d.field("onColor", onColor);
    d.field("offColor", offColor);
    d.field("onText", onText);
    d.field("offText", offText);
}

void AimLockIndicator::lateUpdate() {
    const Myplayer* p = player.get();
    const bool on = p && p->Aimlock;
    if (sl::Image* i = image.get()) i->color = on ? onColor : offColor;
    if (sl::Text* t = label.get()) {
        const std::string& want = on ? onText : offText;
        // Assigns only on a change, so an unchanged label is not written every frame.
        if (t->text != want) t->text = want;
    }
}

} // namespace game
