/*
 * Forwards a behaviour's routines and delayed calls to the scene's routine runner, with this
 * behaviour as their owner, and maps animation events to described operations.
 */
#include "engine/scene/Behaviour.h"

#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"

namespace sl {

// Reaches the runner through the owning object, so the object and its scene must still be alive
// when a behaviour is freed.
Behaviour::~Behaviour() { scene().routines().stopOwnedBy(*this); }

RoutineHandle Behaviour::startRoutine(Routine routine) {
    if (!object().activeInHierarchy() || destroyed()) return {}; // as on an inactive object: refused
    return scene().routines().start(*this, std::move(routine));
}

void Behaviour::stopRoutine(RoutineHandle h) { scene().routines().stop(h); }
void Behaviour::stopAllRoutines() { scene().routines().stopOwnedBy(*this, false); }

void Behaviour::invoke(std::function<void()> fn, float seconds, int tag) {
    scene().routines().invoke(*this, std::move(fn), seconds, tag);
}

void Behaviour::invoke(const std::string& operation, float seconds) {
    // Checked when scheduling, so a misspelt name is logged at once and not after the delay.
    if (!findOperation(operation)) {
        Log::write(std::string("invoke: ") + typeName() + " has no operation '" + operation + "'");
        return;
    }
    scene().routines().invokeOperation(*this, operation, seconds, 0);
}

void Behaviour::onAnimationEvent(const std::string& text) {
    ArgType t;
    // Operations that take an argument are skipped, because an event carries only a name.
    if (findOperation(text, &t) && t == ArgType::None) callOperation(text);
}

void Behaviour::cancelInvoke(int tag) { scene().routines().cancelInvoke(*this, tag); }
bool Behaviour::isInvoking(int tag) const { return scene().routines().isInvoking(*this, tag); }

} // namespace sl
