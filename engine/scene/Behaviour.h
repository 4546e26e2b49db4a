#pragma once

#include "engine/scene/Collision.h"
#include "engine/scene/Component.h"
#include "engine/scene/PointerEvent.h"
#include "engine/scene/Routine.h"

#include <functional>
#include <string>

namespace sl {

// A component with the per-frame hooks. Hooks run only while the behaviour is enabled and its
// object is active in the hierarchy. Order within one frame (see Scene::tick): started,
// physicsStep (per fixed step), update, routines, animation and onAnimatorIK,
// lateUpdate, rendering, end-of-frame routines, deferred destruction.
class Behaviour : public Component {
public:
    ~Behaviour() override;
    Behaviour* asBehaviour() override { return this; }

    // Starts a routine owned by this behaviour. It runs at once up to its first wait.
    // It stops when the object is destroyed or deactivated.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle h);
    void stopAllRoutines();
    // Calls fn after `seconds` of scaled time (0: in this frame's routine step).
    void invoke(std::function<void()> fn, float seconds, int tag = 0);
    // Calls a described operation of this behaviour by name after `seconds`.
    void invoke(const std::string& operation, float seconds);
    void cancelInvoke(int tag = -1);
    bool isInvoking(int tag = -1) const;

    // Hooks.
    virtual void start() {}
    virtual void update() {}
    virtual void physicsStep() {}
    virtual void lateUpdate() {}
    virtual void onAnimatorIK(int /*layer*/) {}
    // A named event of an animation clip on this object's animator. By default it calls the
    // described operation of that name, when this behaviour has one.
    virtual void onAnimationEvent(const std::string& text);
    virtual void onCollisionEnter(const Collision& /*c*/) {}
    virtual void onCollisionExit(const Collision& /*c*/) {}
    virtual void onTriggerEnter(Component& /*otherCollider*/) {}
    virtual void onTriggerExit(Component& /*otherCollider*/) {}
    virtual void onPointerDown(const PointerEvent& /*e*/) {}
    virtual void onPointerUp(const PointerEvent& /*e*/) {}
    virtual void onPointerClick(const PointerEvent& /*e*/) {}
    virtual void onBeginDrag(const PointerEvent& /*e*/) {}
    virtual void onDrag(const PointerEvent& /*e*/) {}
    virtual void onEndDrag(const PointerEvent& /*e*/) {}

    bool started() const { return mStarted; }
    bool activeForHooks() const { return mActiveAndEnabled; }

private:
    friend class Scene;
    friend class Component;
    bool mStarted = false;
    bool mInStartQueue = false;
};

} // namespace sl
