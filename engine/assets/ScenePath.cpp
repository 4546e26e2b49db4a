/*
 * Translates between text paths and live scene objects. resolve() splits a reference into an
 * object path and a type name, has Scene::find() locate the object, then matches the object or its
 * components against the accepts filter. pathOf() goes the other way, walking up the parents to
 * write a path. Destroyed components are passed over when resolving, and destroyed siblings when
 * numbering.
 */
#include "engine/assets/ScenePath.h"

#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <cstdlib>
#include <vector>

namespace sl {

bool ScenePath::split(const std::string& ref, std::string& objectPath, std::string& typeName) {
    const auto colon = ref.find(':');
    if (colon == std::string::npos) {
        objectPath = ref;
        typeName.clear();
        return true;
    }
    if (ref.find(':', colon + 1) != std::string::npos) return false;
    objectPath = ref.substr(0, colon);
    typeName = ref.substr(colon + 1);
    // "./Gun:RaycastWeapon" gives "./Gun" and "RaycastWeapon"; "./Gun:" is refused because a colon
    // must be followed by a type.
    return !typeName.empty();
}

SceneObject* ScenePath::findObject(Scene& scene, const std::string& path, SceneObject* base) {
    return scene.find(path, base);
}

Referenceable* ScenePath::resolve(Scene& scene, const std::string& ref, SceneObject* base, AcceptsFn accepts,
                                  std::string& error) {
    std::string objPath, type;
    if (!split(ref, objPath, type)) {
        error = "malformed reference '" + ref + "'";
        return nullptr;
    }
    SceneObject* o = findObject(scene, objPath, base);
    if (!o) {
        error = "no object at '" + objPath + "'";
        return nullptr;
    }
    if (type.empty()) {
        if (!accepts || accepts(o)) return o;
        // A null accepts has already returned above, so it can be called here.
        for (auto& c : o->components())
            if (!c->destroyed() && accepts(c.get())) return c.get();
        error = "'" + objPath + "' has no component of the referenced kind";
        return nullptr;
    }
    // Tells a missing type apart from one that is present but refused by accepts, for the error
    // text.
    bool typeSeen = false;
    for (auto& c : o->components()) {
        if (c->destroyed() || type != c->typeName()) continue;
        typeSeen = true;
        if (!accepts || accepts(c.get())) return c.get();
    }
    error = typeSeen ? "component " + type + " on '" + objPath + "' is not of the referenced kind"
                     : "'" + objPath + "' has no component " + type;
    return nullptr;
}

std::string ScenePath::pathOf(const SceneObject& o) {
    std::string p;
    for (const Transform* t = &o.transform(); t; t = t->parent()) {
        const SceneObject& so = t->object();
        int index = 0, count = 0;
        const std::vector<Transform*>* siblings = nullptr;
        std::vector<Transform*> roots;
        if (t->parent()) {
            siblings = &t->parent()->children();
        } else {
            for (SceneObject* r : so.scene().roots())
                if (!r->destroyed()) roots.push_back(&r->transform());
            siblings = &roots;
        }
        // Numbers the live siblings of the same name in order and keeps the number of t. For
        // children Gun, Ammo, Gun the last has index 1 and becomes "Gun[1]"; the first has index 0
        // and stays "Gun".
        for (Transform* s : *siblings) {
            if (s->object().destroyed() || s->object().name != so.name) continue;
            if (s == t) index = count;
            ++count;
        }
        std::string seg = so.name;
        if (index > 0) seg += "[" + std::to_string(index) + "]";
        // Prepended, because the walk runs from the leaf to the root.
        p = "/" + seg + p;
    }
    return p;
}

std::string ScenePath::pathOf(const Referenceable* r) {
    if (!r) return "";
    if (auto* o = dynamic_cast<const SceneObject*>(r)) return pathOf(*o);
    if (auto* c = dynamic_cast<const Component*>(r)) return pathOf(c->object()) + ":" + c->typeName();
    return "";
}

} // namespace sl
