/*
 * Once per frame drawnSlot() reduces the weapon state to a single list index, and lateUpdate()
 * paints both slots from that answer. Nothing is remembered between frames.
 */
#include "game/weapons/WeaponSlotHighlight.h"

#include "game/weapons/ActiveWeapon.h"
#include "game/weapons/RaycastWeapon.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"

namespace game {

void WeaponSlotHighlight::describe(sl::Describer& d) {
    d.field("weapons", weapons);
    d.field("slots", slots);
    d.field("pictures", pictures);
    d.field("frames", frames);
    d.field("drawnColor", drawnColor);
    d.field("idleColor", idleColor);
    d.field("dimmedAlpha", dimmedAlpha, {0, 1});
}

int WeaponSlotHighlight::drawnSlot() const {
    const ActiveWeapon* w = weapons.get();
    if (!w || w->isHolstered) return -1;
    const int index = w->activeWeaponIndex;
    // Only 0 and 2 are used to index equipped_weapon; any other index, a negative one included,
    // leaves gun null and so reads as no gun drawn.
    const RaycastWeapon* gun = index == 0 || index == 2 ? w->equipped_weapon[std::size_t(index)].get() : nullptr;
    if (!gun || !gun->Active) return -1;
    return index == 0 ? 0 : 1;
}

void WeaponSlotHighlight::lateUpdate() {
    const int drawn = drawnSlot();
    for (std::size_t i = 0; i < 2; ++i) {
        // With drawn at -1 this is false for both slots, which paints them idle.
        const bool on = drawn == int(i);
        // Each list has its own length check, so a short list or an empty handle skips just that
        // part of the slot.
        if (i < slots.size())
            if (sl::Image* s = slots[i].get()) s->color = on ? drawnColor : idleColor;
        if (i < pictures.size())
            if (sl::Image* p = pictures[i].get()) p->color.rgba.w = on ? 1.0f : dimmedAlpha;
        if (i < frames.size())
            if (sl::SceneObject* f = frames[i].get(); f && f->activeSelf() != on) f->setActive(on);
    }
}

} // namespace game
