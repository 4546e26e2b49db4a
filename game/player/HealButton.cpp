/*
 * Runs the medikit heal as a routine that fills the button's image and then applies the result.
 * Heal starts the countdown, healRoutine ticks it down, and healEnd either completes or cancels it
 * depending on stopHeal.
 */
#include "game/player/HealButton.h"

#include "game/core/ItemListEntry.h"
#include "game/player/HealthBar.h"
#include "game/weapons/Health.h"

#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <string>

namespace game {

void HealButton::describe(sl::Describer& d) {
    d.field("uiFill", uiFill);
    d.field("UItext", UItext);
    d.field("bar", bar);
    d.field("health", health);
    d.field("Duration", Duration, {0, 3600, "s"});
    d.field("remainingtime", remainingtime, {0, 3600, "s"});
    d.field("anim", anim);
    d.field("numberofkit", numberofkit, {0, 1000000000});
    d.field("stopHeal", stopHeal);
    d.field("medikitInventory", medikitInventory);
    d.field("healbutton", healbutton);
    d.op("Heal", [this] { Heal(); });
    d.op("StopHeal", [this] { StopHeal(); });
}

void HealButton::Heal() {
    // Clears a stop left over from when no heal was running, which would otherwise cancel this one
    // at its first tick.
    stopHeal = false;
    if (numberofkit < 1) return;
    if (healbutton) healbutton->interactable = false;
    remainingtime = Duration;
    if (anim) anim->play("Heal");
    startRoutine(healRoutine());
}

sl::Routine HealButton::healRoutine() {
    for (;;) {
        if (remainingtime < 0 || stopHeal) {
            healEnd();
            co_return;
        }
        // With Duration 4 the fills are 0, 0.25, 0.5, 0.75 and 1, and the heal ends 2.5 seconds
        // after the first. Duration 0 would divide zero by zero, so it shows an empty fill.
        const float fill = Duration == 0 ? 0.0f : std::clamp(float(Duration - remainingtime) / float(Duration), 0.0f, 1.0f);
        if (uiFill) uiFill->fillAmount = fill;
        remainingtime -= 1;
        co_await sl::WaitForSeconds{0.5f};
    }
}

void HealButton::healEnd() {
    if (healbutton) healbutton->interactable = true;
    // A cancelled heal costs no kit and restores nothing.
    if (stopHeal) {
        stopHeal = false;
        if (uiFill) uiFill->fillAmount = 0;
    } else {
        if (uiFill) uiFill->fillAmount = 0;
        // Health 50 becomes 100, not 130. The bar keeps its own number, so it is healed
        // separately.
        if (Health* h = health.get()) h->currentHealth = std::min(h->currentHealth + 80.0f, 100.0f);
        if (HealthBar* b = bar.get()) b->Healing(80);
        numberofkit -= 1;
        if (medikitInventory) medikitInventory->UsedMedic();
        if (UItext) UItext->text = std::to_string(numberofkit);
    }
    if (anim) anim->setTrigger("heal");
}

} // namespace game
