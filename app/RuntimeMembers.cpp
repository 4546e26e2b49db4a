/*
 * Gives text paths access to live component state, as JSON text, through one constant table keyed
 * by component type and then by member name. The public methods are thin queries on that table, so
 * a new entry there is enough for a member to be accepted, read and listed. A reader takes a plain
 * Component and casts it to its own class, which is sound because entries are chosen by the
 * component's own type name. WatchPath asks has() and isVector() while parsing and calls read()
 * once it has found the component.
 */
#include "app/RuntimeMembers.h"

#include "game/ai/AiWeapons.h"
#include "game/weapons/MeshSocket.h"
#include "game/weapons/MeshSockets.h"
#include "game/weapons/RaycastWeapon.h"

#include "engine/assets/FieldJson.h"
#include "engine/assets/ScenePath.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <functional>
#include <map>
#include <utility>

namespace app {

namespace {

using sl::FieldJson;

// The result must stay valid JSON with three elements in this order, since WatchPath::read parses
// it again to pick out .x, .y or .z.
std::string vec(glm::vec3 v) {
    std::string out = "[";
    FieldJson::appendFloat(out, v.x);
    out += ',';
    FieldJson::appendFloat(out, v.y);
    out += ',';
    FieldJson::appendFloat(out, v.z);
    return out + "]";
}

std::string num(float v) {
    std::string out;
    FieldJson::appendFloat(out, v);
    return out;
}

// vector decides whether a path may go on with an element name; read returns JSON text, quotes
// included for strings.
struct Member {
    bool vector;
    std::function<std::string(const sl::Component&)> read;
};

// The cast is not checked at run time, so T must be the class whose typeName() is the key the
// entry stands under.
template <class T, class F>
Member of(bool vector, F f) {
    return {vector, [f](const sl::Component& c) { return f(static_cast<const T&>(c)); }};
}

const char* statusText(sl::NavMeshPathStatus s) {
    switch (s) {
    case sl::NavMeshPathStatus::Complete: return "\"complete\"";
    case sl::NavMeshPathStatus::Partial: return "\"partial\"";
    case sl::NavMeshPathStatus::Invalid: return "\"invalid\"";
    }
    // Reached only by a value outside the named ones; JSON null keeps the output readable.
    return "null";
}

const std::map<std::string, std::map<std::string, Member>>& table() {
    using sl::NavMeshAgent;
    using sl::RigidBody;
    // Built on the first call and constant from then on, which is why find() may hand out pointers
    // into it.
    static const std::map<std::string, std::map<std::string, Member>> t = {
        {"NavMeshAgent",
         {{"destination", of<NavMeshAgent>(true, [](const NavMeshAgent& a) { return vec(a.destination()); })},
          {"pathStatus", of<NavMeshAgent>(false, [](const NavMeshAgent& a) { return std::string(statusText(a.pathStatus())); })},
          {"velocity", of<NavMeshAgent>(true, [](const NavMeshAgent& a) { return vec(a.velocity()); })},
          {"remainingDistance", of<NavMeshAgent>(false, [](const NavMeshAgent& a) { return num(a.remainingDistance()); })},
          {"hasPath", of<NavMeshAgent>(false, [](const NavMeshAgent& a) { return std::string(a.hasPath() ? "true" : "false"); })}}},
        {"RigidBody",
         {{"velocity", of<RigidBody>(true, [](const RigidBody& b) { return vec(b.velocity()); })},
          {"angularVelocity", of<RigidBody>(true, [](const RigidBody& b) { return vec(b.angularVelocity()); })}}},
        {"MeshSockets",
         {{"sockets", of<game::MeshSockets>(false, [](const game::MeshSockets& m) {
               // Both keys are written in a fixed order even when a socket is missing, so a script
               // can compare the whole text.
               std::string out = "{";
               bool first = true;
               for (const auto& [id, name] : {std::pair{int(game::MeshSockets::Spine), "Spine"},
                                              std::pair{int(game::MeshSockets::RightHand), "RightHand"}}) {
                   if (!first) out += ',';
                   first = false;
                   FieldJson::appendString(out, name);
                   out += ':';
                   const auto it = m.socketMap.find(id);
                   // Null can come from three places: no entry for the id, an empty pointer in the
                   // entry, or a socket without an attach point.
                   const game::MeshSocket* s = it == m.socketMap.end() ? nullptr : it->second.get();
                   const sl::SceneObject* p = s ? s->attachPoint.get() : nullptr;
                   if (p) FieldJson::appendString(out, sl::ScenePath::pathOf(*p));
                   else out += "null";
               }
               return out + "}";
           })}}},
        {"AiWeapons",
         {{"aimPoint", of<game::AiWeapons>(true, [](const game::AiWeapons& w) {
               // Marked as a vector and yet null before the first aim, so whoever picks an element
               // has to test for an array first.
               return w.hasAimed() ? vec(w.aimPoint()) : std::string("null");
           })}}},
        {"RaycastWeapon",
         {{"bullets", of<game::RaycastWeapon>(false, [](const game::RaycastWeapon& w) {
               std::string out = "[";
               // The comma goes before an element, not after it, so no bullets give [] and no
               // comma is left trailing.
               for (std::size_t i = 0; i < w.bullets.size(); ++i) {
                   const game::Bullet& b = w.bullets[i];
                   if (i) out += ',';
                   out += "{\"start\":" + vec(b.initialposition) + ",\"velocity\":" + vec(b.initialVelocity) +
                          ",\"time\":" + num(b.time) + "}";
               }
               return out + "]";
           })}}},
    };
    return t;
}

// Returns null for an unknown type as well as for an unknown member, so callers need a single
// test.
const Member* find(const std::string& type, const std::string& member) {
    const auto t = table().find(type);
    if (t == table().end()) return nullptr;
    const auto m = t->second.find(member);
    return m == t->second.end() ? nullptr : &m->second;
}

} // namespace

bool RuntimeMembers::has(const std::string& type, const std::string& member) { return find(type, member) != nullptr; }

bool RuntimeMembers::isVector(const std::string& type, const std::string& member) {
    const Member* m = find(type, member);
    return m && m->vector;
}

// Looks the member up under the component's own type, and answers an unknown one with JSON null,
// not with an error.
std::string RuntimeMembers::read(const sl::Component& c, const std::string& member) {
    const Member* m = find(c.typeName(), member);
    return m ? m->read(c) : "null";
}

// The names come out sorted, as the map keeps them: RigidBody gives angularVelocity, then
// velocity. An unknown type gives an empty list.
std::vector<std::string> RuntimeMembers::names(const std::string& type) {
    std::vector<std::string> out;
    if (const auto t = table().find(type); t != table().end())
        for (const auto& [name, m] : t->second) out.push_back(name);
    return out;
}

} // namespace app
