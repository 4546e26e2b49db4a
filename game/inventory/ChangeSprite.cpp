/*
 * Sets the button's picture from the mode flag and then flips the flag. Starting from false, the
 * first press shows TPS and the second FPS.
 */
#include "game/inventory/ChangeSprite.h"

#include "engine/ui/Image.h"

namespace game {

void ChangeSprite::describe(sl::Describer& d) {
    d.field("TPS", TPS);
    d.field("FPS", FPS);
    d.field("button", button);
    d.field("IsFPS", IsFPS);
    d.op("switchFPS", [this] { switchFPS(); });
}

void ChangeSprite::switchFPS() {
    if (sl::Image* img = button.get()) img->sprite = IsFPS ? FPS : TPS;
    IsFPS = !IsFPS;
}

} // namespace game
