#pragma once

#include "engine/scene/Describer.h"
#include "engine/scene/HandleTable.h"

#include <string>

namespace sl {

class SceneObject;
class Scene;
class Transform;
class Behaviour;

// Declares a component's registered type name. Put it in the class body.
#define SL_COMPONENT(T)                                                                                      \
public:                                                                                                      \
    static constexpr const char* staticTypeName() { return #T; }                                             \
    const char* typeName() const override { return #T; }

// Something attached to one scene object. Components are created only through
// SceneObject::addComponent and destroyed through the scene (deferred to the end of a frame).
class Component : public Referenceable {
public:
    ~Component() override = default;

    virtual const char* typeName() const = 0;
    // The one declaration of configurable fields and public operations.
    virtual void describe(Describer& /*d*/) {}

    SceneObject& object() const { return *mObject; }
    Transform& transform() const;
    Scene& scene() const;

    bool enabled() const { return mEnabled; }
    void setEnabled(bool e);
    // Enabled, on an object active in the hierarchy, and not being destroyed.
    bool isActiveAndEnabled() const;
    bool destroyed() const { return mDestroyed; }

    // Asked by the level loader once every field and reference of a loaded component is set.
    // Returns false for values the component cannot work with, naming the field (without the
    // type) in `field` and the reason in `why`; the load then stops with that message.
    virtual bool checkData(std::string& /*field*/, std::string& /*why*/) const { return true; }

    // Calls a described operation by name; false when there is none.
    bool callOperation(const std::string& name, const Value& arg = {});
    // The argument type of a described operation, or false when there is none.
    bool findOperation(const std::string& name, ArgType* argOut = nullptr);

    template <class T>
    T* getComponent() const;

    // This component as a behaviour, or nullptr (no dynamic_cast on the frame's paths).
    virtual Behaviour* asBehaviour() { return nullptr; }

protected:
    Component() = default;

    // Hooks every component gets (behaviours get the frame hooks too).
    // Runs once, the first time the object is active in the hierarchy after the component's
    // fields are set (after loading, copying or addComponent).
    virtual void awake() {}
    // The component became enabled-and-active / stopped being so.
    virtual void onEnable() {}
    virtual void onDisable() {}
    // Runs once, right before the component is freed at the end of a frame.
    virtual void onDestroy() {}

private:
    friend class SceneObject;
    friend class Scene;
    friend class HookGuard;
    void refreshActive();

    SceneObject* mObject = nullptr;
    bool mEnabled = true;
    bool mAwoken = false;
    bool mDestroyed = false;
    bool mActiveNotified = false; // onEnable has run without a matching onDisable
    bool mFaulted = false;        // a hook threw; the fault has been logged

protected:
    // Kept current by the scene for cheap per-frame tests.
    bool mActiveAndEnabled = false;
};

} // namespace sl

#include "engine/scene/SceneObject.h"

namespace sl {
template <class T>
T* Component::getComponent() const {
    return mObject->getComponent<T>();
}
} // namespace sl
