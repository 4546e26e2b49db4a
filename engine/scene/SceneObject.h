#pragma once

#include "engine/scene/HandleTable.h"
#include "engine/scene/Transform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace sl {

class Component;
class Scene;

// A node of the scene: name, tag, layer, active flag, transform and components.
// Made only by Scene::createObject (or the loader and template copies, which use it).
class SceneObject : public Referenceable {
public:
    ~SceneObject() override;

    std::string name;
    std::string tag = "Untagged";

    int layer() const { return mLayer; }
    void setLayer(int layer);
    bool compareTag(const std::string& t) const { return tag == t; }

    bool activeSelf() const { return mActiveSelf; }
    bool activeInHierarchy() const { return mActiveInHierarchy; }
    void setActive(bool active);

    Transform& transform() { return mTransform; }
    const Transform& transform() const { return mTransform; }
    Scene& scene() const { return *mScene; }
    // Being destroyed at the end of this frame (or already scheduled).
    bool destroyed() const { return mDestroyed; }
    // "/Root/Child/Leaf".
    std::string path() const;

    template <class T, class... A>
    T& addComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    // Adds a component of a registered type; nullptr when the name is unknown.
    Component* addComponent(const std::string& typeName);

    template <class T>
    T* getComponent() const {
        for (auto& c : mComponents)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !isDoomed(*c)) return t;
        return nullptr;
    }
    template <class T>
    void getComponents(std::vector<T*>& out) const {
        for (auto& c : mComponents)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !isDoomed(*c)) out.push_back(t);
    }
    // This object first, then its descendants depth first; inactive objects only on request.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !mActiveInHierarchy) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (Transform* ch : mTransform.children())
            if (T* t = ch->object().getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !mActiveInHierarchy) return;
        getComponents<T>(out);
        for (Transform* ch : mTransform.children()) ch->object().getComponentsInChildren<T>(out, includeInactive);
    }
    // This object first, then its ancestors.
    template <class T>
    T* getComponentInParent() const {
        for (const Transform* t = &mTransform; t; t = t->parent())
            if (T* c = t->object().getComponent<T>()) return c;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return mComponents; }

private:
    friend class Scene;
    friend class Transform;
    friend class Component;
    explicit SceneObject(Scene& scene);
    void attach(std::unique_ptr<Component> c);
    void onParentChanged();
    void refreshActiveInHierarchy();
    static bool isDoomed(const Component& c);

    Scene* mScene;
    Transform mTransform;
    std::vector<std::unique_ptr<Component>> mComponents;
    int mLayer = 0;
    bool mActiveSelf = true;
    bool mActiveInHierarchy = true;
    bool mDestroyed = false;
};

} // namespace sl
