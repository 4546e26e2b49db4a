#pragma once

#include <string>
#include <vector>

namespace sl {
class Component;
}

namespace app {

// State that components keep at run time but do not describe (it is no configuration), which
// watch paths can still read: /Obj:Type.member, with .x .y .z of a vector member.
//   NavMeshAgent  .destination (m, world) .pathStatus ("complete", "partial", "invalid")
//                 .velocity (m/s) .remainingDistance (m along the path) .hasPath
//   RigidBody     .velocity (m/s) .angularVelocity (radians/s, world axes)
//   MeshSockets   .sockets: {"Spine": attach point path, "RightHand": ...} (null: not made yet)
//   AiWeapons     .aimPoint: the world point the soldier last handed its gun (null before any)
//   RaycastWeapon .bullets: [{"start":[x,y,z],"velocity":[x,y,z],"time":seconds}] live bullets
// Read only: a script cannot set them.
class RuntimeMembers {
public:
    // Whether `type` has such a member.
    static bool has(const std::string& type, const std::string& member);
    // Whether the member is a 3-vector (and so has .x .y .z).
    static bool isVector(const std::string& type, const std::string& member);
    // The member's value as compact JSON.
    static std::string read(const sl::Component& c, const std::string& member);
    // Every member of a type, for error messages.
    static std::vector<std::string> names(const std::string& type);
};

} // namespace app
