/*
 * Keeps an object's effective active state in step with its own flag, its parent chain and its
 * destruction, and passes new components and layer changes on to the scene. setActive and a change
 * of parent both end in refreshActiveInHierarchy, which settles an object before recursing into
 * its children, since they read its result.
 */
#include "engine/scene/SceneObject.h"

#include "engine/scene/Behaviour.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"

namespace sl {

SceneObject::SceneObject(Scene& scene) : mScene(&scene), mTransform(*this) {}

SceneObject::~SceneObject() = default;

void SceneObject::setLayer(int layer) {
    // Out-of-range and unchanged values are ignored, so the scene's counter moves only when cached
    // layers are really stale.
    if (layer >= 0 && layer < 32 && layer != mLayer) {
        mLayer = layer;
        ++mScene->mLayerChanges;
    }
}

bool SceneObject::isDoomed(const Component& c) { return c.mDestroyed; }

std::string SceneObject::path() const {
    std::string p;
    for (const Transform* t = &mTransform; t; t = t->parent()) p = "/" + t->object().name + p;
    return p;
}

void SceneObject::setActive(bool active) {
    if (mActiveSelf == active) return;
    mActiveSelf = active;
    refreshActiveInHierarchy();
}

void SceneObject::onParentChanged() {
    mScene->onReparented(*this);
    refreshActiveInHierarchy();
}

void SceneObject::refreshActiveInHierarchy() {
    const Transform* p = mTransform.parent();
    // With no parent to ask, an object counts as active unless it is the template holder, which
    // keeps everything beneath that holder inactive whatever its own flag says.
    const bool now = mActiveSelf && !mDestroyed && (p ? p->object().mActiveInHierarchy : this != mScene->mTemplateRoot);
    const bool was = mActiveInHierarchy;
    mActiveInHierarchy = now;
    if (was && !now) {
        for (std::size_t i = 0; i < mComponents.size(); ++i)
            if (auto* b = dynamic_cast<Behaviour*>(mComponents[i].get())) b->stopAllRoutines();
    }
    for (std::size_t i = 0; i < mComponents.size(); ++i) mComponents[i]->refreshActive();
    for (std::size_t i = 0; i < mTransform.children().size(); ++i)
        mTransform.children()[i]->object().refreshActiveInHierarchy();
}

void SceneObject::attach(std::unique_ptr<Component> c) {
    Component& ref = *c;
    // The owner must be set before the scene is told.
    ref.mObject = this;
    mComponents.push_back(std::move(c));
    mScene->onComponentAttached(ref);
}

Component* SceneObject::addComponent(const std::string& typeName) {
    ComponentRegistry::Factory f = ComponentRegistry::find(typeName);
    return f ? f(*this) : nullptr;
}

} // namespace sl
