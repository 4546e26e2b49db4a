#pragma once

#include "engine/scene/Component.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace sl {

class Component;
class SceneObject;

// Component types by name, for the loader and template copies.
class ComponentRegistry {
public:
    using Factory = Component* (*)(SceneObject&);

    template <class T>
    static void add() {
        addFactory(T::staticTypeName(), +[](SceneObject& o) -> Component* { return &o.template addComponent<T>(); });
    }
    static void addFactory(const std::string& name, Factory f);
    static Factory find(const std::string& name);
    static std::vector<std::string> names();
};

} // namespace sl
