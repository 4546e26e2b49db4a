/*
 * Turns changes of a component's state into its awake, enable and disable hooks, and finds its
 * described operations by name. setEnabled() only stores the flag; refreshActive() compares the
 * new state with what the hooks were last told and runs the one that is due. Operation lookups run
 * describe() with a describer that ignores fields.
 */
#include "engine/scene/Component.h"

#include "engine/scene/Behaviour.h"
#include "engine/scene/HookGuard.h"
#include "engine/scene/Scene.h"

#include <cstring>

namespace sl {

Transform& Component::transform() const { return mObject->transform(); }
Scene& Component::scene() const { return mObject->scene(); }

void Component::setEnabled(bool e) {
    if (mEnabled == e) return;
    mEnabled = e;
    refreshActive();
}

bool Component::isActiveAndEnabled() const { return mActiveAndEnabled; }

void Component::refreshActive() {
    const bool objectActive = mObject->activeInHierarchy() && !mObject->destroyed();
    // While a batch is open awake() is held back, and with it onEnable(), so a later refresh has
    // to run them.
    if (objectActive && !mAwoken && !mDestroyed && mObject->scene().mBatchDepth == 0) {
        mAwoken = true;
        HookGuard::run(*this, "created", [this] { awake(); });
    }
    // Worked out after awake(), so a component that disables itself there gets no onEnable().
    const bool now = mAwoken && objectActive && mEnabled && !mDestroyed;
    mActiveAndEnabled = now;
    if (now && !mActiveNotified) {
        // Set before the hook runs, so a refresh made from inside onEnable() does not call it
        // again.
        mActiveNotified = true;
        HookGuard::run(*this, "enable", [this] { onEnable(); });
        // The two flags keep a behaviour that is switched off and on before its start from being
        // queued twice.
        if (auto* b = dynamic_cast<Behaviour*>(this); b && !b->mStarted && !b->mInStartQueue) {
            b->mInStartQueue = true;
            mObject->scene().mStartQueue.push_back(b);
        }
    } else if (!now && mActiveNotified) {
        mActiveNotified = false;
        HookGuard::run(*this, "disable", [this] { onDisable(); });
    }
}

namespace {
struct OperationFinder : Describer {
    const char* wanted;
    const Value* arg;
    bool call;
    bool found = false;
    ArgType type = ArgType::None;
    void fieldRef(const char*, FieldRef, const FieldRange&) override {}
    void operationRef(const char* name, const OperationRef& op) override {
        // The first operation of that name wins; later duplicates are ignored.
        if (found || std::strcmp(name, wanted) != 0) return;
        found = true;
        type = op.arg;
        if (call) op.invoke(op.callable, *arg);
    }
};
} // namespace

bool Component::callOperation(const std::string& name, const Value& arg) {
    OperationFinder f;
    f.wanted = name.c_str();
    f.arg = &arg;
    f.call = true;
    describe(f);
    return f.found;
}

bool Component::findOperation(const std::string& name, ArgType* argOut) {
    OperationFinder f;
    Value none;
    f.wanted = name.c_str();
    f.arg = &none;
    f.call = false;
    describe(f);
    if (f.found && argOut) *argOut = f.type;
    return f.found;
}

} // namespace sl
