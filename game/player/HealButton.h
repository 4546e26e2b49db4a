/*
 * Declares the medikit button's state and its two controls; the running heal and its callers
 * communicate through the fields.
 */
#pragma once

#include "engine/scene/Behaviour.h"

namespace sl {
class Animator;
class Button;
class Image;
class Text;
} // namespace sl

namespace game {

class Health;
class HealthBar;
class ItemListEntry;

// The medikit button: a timed heal in half-second ticks that restores 80 health.
class HealButton : public sl::Behaviour {
    SL_COMPONENT(HealButton)
public:
    sl::Handle<sl::Image> uiFill;
    sl::Handle<sl::Text> UItext;
    sl::Handle<HealthBar> bar;
    sl::Handle<Health> health;
    int Duration = 4;
    // Falls by one per tick; the heal completes below zero, so the tick at zero still shows a full
    // image.
    int remainingtime = 0;
    sl::Handle<sl::Animator> anim;
    int numberofkit = 0;
    bool stopHeal = false;
    sl::Handle<ItemListEntry> medikitInventory;
    sl::Handle<sl::Button> healbutton;

    void describe(sl::Describer& d) override;
    void Heal();
    // The routine notices the flag at its next tick, up to half a second later.
    void StopHeal() { stopHeal = true; }

private:
    sl::Routine healRoutine();
    void healEnd();
};

} // namespace game
