#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace sl {

class Scene;
class SceneObject;

// One value of a scene named by a path, as level files and the headless runner name them:
//   "/Player.position"                   a property every object has (ObjectProperties)
//   "/Player:PlayerHealth.currentHealth" a described field of a component of the object
//   "/Player.position.z"                 an element (.x .y .z .w) of a vector
// Relative object paths ("./Gun") start at `base`. Behaviours that keep or watch values named in
// their data (a checkpoint, a lesson) go through here, so they see what a script sees.
class FieldPath {
public:
    // The value as JSON; false with `error` naming what is missing (the object, the component,
    // the field) or malformed.
    static bool read(Scene& scene, SceneObject* base, const std::string& path, nlohmann::json& value, std::string& error);
    // Sets the value; a value the field does not take (its type, its declared range) is refused
    // with `error` and nothing changes. Whole fields only (no vector elements).
    static bool write(Scene& scene, SceneObject* base, const std::string& path, const nlohmann::json& value,
                      std::string& error);
};

} // namespace sl
