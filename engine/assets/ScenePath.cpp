#include "engine/assets/ScenePath.h"

#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <cstdlib>
#include <vector>

namespace sl {

namespace {

bool parseSegment(const std::string& seg, std::string& name, int& index) {
    index = 0;
    name = seg;
    const auto lb = seg.find('[');
    if (lb == std::string::npos) return !seg.empty() && seg.find(']') == std::string::npos;
    if (seg.back() != ']' || lb == 0) return false;
    const std::string digits = seg.substr(lb + 1, seg.size() - lb - 2);
    if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    name = seg.substr(0, lb);
    index = std::atoi(digits.c_str());
    return true;
}

SceneObject* childNamed(const std::vector<Transform*>& level, const std::string& name, int index) {
    int seen = 0;
    for (Transform* t : level) {
        SceneObject& o = t->object();
        if (o.destroyed() || o.name != name) continue;
        if (seen++ == index) return &o;
    }
    return nullptr;
}

} // namespace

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
    return !typeName.empty();
}

SceneObject* ScenePath::findObject(Scene& scene, const std::string& path, SceneObject* base) {
    if (path.empty()) return nullptr;
    // `current` null with atRoots: the level of the scene roots (where ".." from a root leads).
    SceneObject* current = nullptr;
    bool atRoots = false;
    std::size_t start = 0;
    if (path[0] == '/') {
        static const std::string tpl = "/#templates";
        if (path.compare(0, tpl.size(), tpl) == 0 && (path.size() == tpl.size() || path[tpl.size()] == '/')) {
            current = &scene.templateRoot();
            start = tpl.size() + 1;
            if (start >= path.size()) return current;
        } else {
            atRoots = true;
            start = 1;
        }
    } else {
        if (!base || base->destroyed()) return nullptr;
        current = base;
    }
    std::vector<Transform*> roots;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        const std::string seg = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (seg == ".") {
            // stays
        } else if (seg == "..") {
            if (atRoots) return nullptr;
            Transform* parent = current->transform().parent();
            if (!parent) {
                atRoots = true;
                current = nullptr;
            } else if (&parent->object() == &scene.templateRoot()) {
                return nullptr; // templates do not see each other by ".."
            } else {
                current = &parent->object();
            }
        } else {
            std::string name;
            int index;
            if (!parseSegment(seg, name, index)) return nullptr;
            if (atRoots) {
                roots.clear();
                for (SceneObject* r : scene.roots())
                    if (!r->destroyed()) roots.push_back(&r->transform());
            }
            current = childNamed(atRoots ? roots : current->transform().children(), name, index);
            atRoots = false;
            if (!current) return nullptr;
        }
        if (end == std::string::npos) break;
        start = end + 1;
        if (start == path.size()) break; // a trailing '/'
    }
    return atRoots ? nullptr : current;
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
        for (auto& c : o->components())
            if (!c->destroyed() && accepts(c.get())) return c.get();
        error = "'" + objPath + "' has no component of the referenced kind";
        return nullptr;
    }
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
        for (Transform* s : *siblings) {
            if (s->object().destroyed() || s->object().name != so.name) continue;
            if (s == t) index = count;
            ++count;
        }
        std::string seg = so.name;
        if (index > 0) seg += "[" + std::to_string(index) + "]";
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
