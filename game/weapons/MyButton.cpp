/*
 * Turns pressing and releasing the fire control into melee or aiming, through the shared instances
 * of the player, weapon and animation classes. The gun itself polls buttonPressed, so a press here
 * only raises the aim.
 */
#include "game/weapons/MyButton.h"

#include "game/player/Actionanim.h"
#include "game/player/Myplayer.h"
#include "game/weapons/ActiveWeapon.h"
#include "game/weapons/RaycastWeapon.h"

namespace game {

void MyButton::describe(sl::Describer& d) {
    d.field("buttonPressed", buttonPressed);
    d.field("fire", fire);
    d.op("OnPointerDown", [this] { OnPointerDown(); });
    d.op("OnPointerUp", [this] { OnPointerUp(); });
}

void MyButton::awake() { Instance = this; }

void MyButton::onDestroy() {
    // A newer button may have taken over Instance, which must then stay set.
    if (Instance == this) Instance = nullptr;
}

static bool unarmed() { return !ActiveWeapon::Instance || ActiveWeapon::Instance->melee; }

void MyButton::OnPointerDown() {
    buttonPressed = true;
    if (unarmed()) {
        if (Actionanim::Instance) Actionanim::Instance->MeleAttack();
    } else if (Myplayer::Instance) {
        Myplayer::Instance->Aim = true;
    }
}

void MyButton::OnPointerUp() {
    buttonPressed = false;
    if (unarmed()) {
        if (Actionanim::Instance) Actionanim::Instance->stopMeleAttack();
    } else if (RaycastWeapon::Instance) {
        RaycastWeapon::Instance->isFiring = false;
    }
    startRoutine(stopfire());
}

sl::Routine MyButton::stopfire() {
    if (!fire && !unarmed()) co_return;
    // The aim outlasts the release by 1.5 s, and a button held down again by then keeps it up.
    co_await sl::WaitForSeconds{1.5f};
    if (!buttonPressed && Myplayer::Instance) Myplayer::Instance->Aim = false;
}

} // namespace game
