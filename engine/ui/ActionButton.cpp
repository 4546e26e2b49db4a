/*
 * Turns the state of a named input action into pointer hooks on the object's own behaviours.
 * onEnable() registers with the UI system, and poll() then sends the press and the release. mHeld
 * marks a press that still owes its release, which comes from poll() when the action ends or from
 * onDisable() if that happens first.
 */
#include "engine/ui/ActionButton.h"

#include "engine/input/InputActions.h"
#include "engine/scene/HookGuard.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

#include <vector>

namespace sl {

namespace {

// Sends one pointer hook to every behaviour of the object, as the UI's pointer routing does.
template <class F>
void deliverAll(SceneObject& target, F&& hook) {
    std::vector<Behaviour*> bs;
    target.getComponents<Behaviour>(bs);
    Handle<SceneObject> keep(&target);
    for (Behaviour* b : bs) {
        // A hook may destroy the object, and the pointers in bs go with it, so the handle is
        // checked before each one is used.
        if (!keep.get()) return;
        if (b->activeForHooks()) HookGuard::run(*b, "pointer event", [&] { hook(*b); });
    }
}

PointerEvent eventAt(SceneObject& o) {
    glm::vec2 centre(0.0f);
    if (RectTransform* r = o.getComponent<RectTransform>()) {
        const glm::vec4 s = r->screenRect();
        // A rect is x, y, width, height: (100, 40, 60, 20) has its centre at (130, 50). An object
        // without a RectTransform reports (0, 0).
        centre = glm::vec2(s.x + s.z * 0.5f, s.y + s.w * 0.5f);
    }
    return PointerEvent{ActionButton::kPointerId, centre, glm::vec2(0.0f), centre};
}

} // namespace

void ActionButton::describe(Describer& d) { d.field("action", action); }

void ActionButton::onEnable() { scene().system<UISystem>().addActionButton(*this); }

void ActionButton::onDisable() {
    // A control switched off while its key is held lets go, as a finger's control would.
    if (!mHeld) return;
    // Cleared before the hooks run, so that a hook that leads back here cannot send a second
    // release. No click follows, so switching a control off does not trigger it.
    mHeld = false;
    SceneObject& o = object();
    const PointerEvent e = eventAt(o);
    deliverAll(o, [&](Behaviour& b) { b.onPointerUp(e); });
}

void ActionButton::poll() {
    if (action.empty() || !activeForHooks()) return;
    SceneObject& o = object();
    Handle<SceneObject> keep(&o);
    if (!mHeld && scene().actions().down(action)) {
        mHeld = true;
        const PointerEvent e = eventAt(o);
        deliverAll(o, [&](Behaviour& b) { b.onPointerDown(e); });
    }
    // The press hooks may have destroyed the object, and this component with it, so mHeld must not
    // be read before this check.
    if (!keep.get()) return;
    // Tested in the same call as the press, so an action already let go by now still gets its
    // down, up and click in order.
    if (mHeld && !scene().actions().held(action)) {
        mHeld = false;
        const PointerEvent e = eventAt(o);
        deliverAll(o, [&](Behaviour& b) { b.onPointerUp(e); });
        if (keep.get()) deliverAll(o, [&](Behaviour& b) { b.onPointerClick(e); });
    }
}

} // namespace sl
