#pragma once

#include "engine/scene/Describer.h"

#include <string>

namespace sl {

class Scene;
class SceneObject;
class Referenceable;

// Paths naming scene objects and components, shared by level files, scripts and queries.
//   "/Root/Child[1]/Leaf"   from the scene roots; [i] picks the i-th of equal names (from 0)
//   "/#templates/Bullet"    the level's templates (under Scene::templateRoot())
//   "./Muzzle", "../Gun", "." relative to a base object
//   any of these + ":TypeName" for a component of that registered type on the object
class ScenePath {
public:
    // Splits "path:Type" (Type may be empty). False when the text has more than one ':'.
    static bool split(const std::string& ref, std::string& objectPath, std::string& typeName);
    // The object at `path`, or nullptr (also for malformed paths). `base` serves relative paths;
    // destroyed objects are never found.
    static SceneObject* findObject(Scene& scene, const std::string& path, SceneObject* base = nullptr);
    // The object or component `ref` names that `accepts` allows (nullptr accepts anything).
    // Without ":Type" it is the object if accepted, else the object's first accepted component.
    // nullptr with `error` set when nothing fits.
    static Referenceable* resolve(Scene& scene, const std::string& ref, SceneObject* base, AcceptsFn accepts,
                                  std::string& error);
    // The path that resolve() turns back into `r`: an object's absolute path (with [i] where a
    // sibling shares its name), "path:Type" for a component; "" for nullptr.
    static std::string pathOf(const Referenceable* r);
    static std::string pathOf(const SceneObject& o);
};

} // namespace sl
