#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace sl {
class Scene;
}

namespace app {

// A path to a value of the running level, as the headless runner reads and sets it:
//   /Obj/Child[1]                 the object (reads as its path)
//   /Obj.position                 an object property (sl::ObjectProperties: .position .localPosition
//                                 .rotation .euler .localEuler .forward .scale .active
//                                 .activeInHierarchy .tag .layer .name; + .x .y .z (.w) of vectors)
//   /Obj:Type                     a component (reads as an object of its described fields)
//   /Obj:Type.field               a described field (+ .x .y .z .w of a vector); .enabled
//   /Obj:Type.op                  (calls only) a described operation
//   /Obj:Animator.parameters.P    an animator parameter (bool, int or float; triggers as bool)
//   /Obj:Animator.layers.L        a layer (L its name or index): {"state":NAME,"time":T}, or
//                                 .state / .time alone (T the normalised time of the state)
//   /Obj:NavMeshAgent.velocity    state a component keeps without describing it (RuntimeMembers):
//                                 agents' destination, pathStatus, velocity, remainingDistance;
//                                 bodies' velocity and angularVelocity; MeshSockets.sockets;
//                                 AiWeapons.aimPoint; RaycastWeapon.bullets (read only)
//   #time #timescale #level       scaled level time, the time scale, the level name
// Object names in these paths cannot contain '.' or ':'. A path whose object does not exist
// reads as null.
class WatchPath {
public:
    enum class Kind { Time, TimeScale, Level, Object };

    Kind kind = Kind::Object;
    std::string text;
    std::string objectPath;
    std::string typeName;             // empty: a property of the object itself
    std::vector<std::string> members; // after the object or component, at most two

    static bool parse(const std::string& text, WatchPath& out, std::string& error);
    // "/Obj:Type.operation" or "/Obj.operation" (the first component that has it).
    static bool parseCall(const std::string& text, WatchPath& out, std::string& error);
    // Whether a set may write this path; error says why not.
    bool settable(std::string& error) const;

    // What a read found, for telling a typo from an object that is not there (yet).
    struct ReadStatus {
        bool found = false;   // the object (and the component, when one is named) exists
        std::string problem;  // it exists but has no such field, parameter or layer
    };
    // The value as compact JSON text; "null" when the object, component or field is absent.
    std::string read(sl::Scene* scene, const std::string& levelName) const;
    std::string read(sl::Scene* scene, const std::string& levelName, ReadStatus& status) const;
    // Sets the value; false with error (nothing changed) when the value does not fit or the
    // target is absent.
    bool write(sl::Scene& scene, const nlohmann::json& value, std::string& error) const;
    // Calls the operation with no or one argument.
    bool call(sl::Scene& scene, const nlohmann::json& args, std::string& error) const;
};

} // namespace app
