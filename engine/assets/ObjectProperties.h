#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace sl {

class SceneObject;

// The properties every scene object has (as opposed to its components' described fields), in
// one list that the level loader (object keys and prefab overrides), the headless runner's
// watches and sets, and the inspector all read. Values are JSON as in level files.
//   name                text
//   tag                 text
//   layer               index 0..31; written as a layer name or index
//   active              bool (the object's own flag)
//   activeInHierarchy   bool, read only
//   position            world position [x,y,z]; in files: the local position
//   localPosition       local position
//   rotation            local rotation as a quaternion [x,y,z,w]; written as that or as three
//                       Euler angles in degrees (files: "rotation")
//   euler, localEuler   world and local Euler angles in degrees
//   forward             world forward (+z) direction, read only
//   scale               local scale
// Positions and scales are refused beyond 1e30 in any axis, scales of 0 in any axis too.
class ObjectProperties {
public:
    struct Property {
        const char* name;
        // The key of a level file's object (and of a prefab override) that sets this property;
        // nullptr when files do not set it.
        const char* fileKey;
        bool settable;   // the runner may set it
        int elements;    // 3 for the vectors (.x .y .z readable one by one), 4 for rotation, else 0
        std::string (*read)(const SceneObject& o);
        bool (*write)(SceneObject& o, const nlohmann::json& v, std::string& error);
    };

    static const std::vector<Property>& all();
    // By the runner's name ("localPosition"), or nullptr.
    static const Property* find(std::string_view name);
    // By a level file's key ("position" is the local position there), or nullptr.
    static const Property* findFileKey(std::string_view key);
};

} // namespace sl
