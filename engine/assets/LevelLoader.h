#pragma once

#include "engine/assets/LoadError.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace sl {

class Scene;
class SceneObject;
class Transform;

// Level and prefab files (JSON, under data/). A level:
//   {"format":1, "name":"sandbox", "objects":[OBJECT...], "templates":[OBJECT...]}
// An object:
//   {"name":"Player", "tag":"Player", "layer":"Player"|8, "active":true,
//    "position":[x,y,z], "rotation":[pitch,yaw,roll] (degrees) or [x,y,z,w], "scale":[x,y,z],
//    "components":[{"type":"RigidBody", "enabled":true, "fields":{"mass":70, ...}}, ...],
//    "children":[OBJECT...]}
// or a prefab instance, whose own keys override the prefab root's:
//   {"prefab":"prefabs/Enemy.json", "name":"Enemy2", "position":[...],
//    "overrides":{".:AiAgent":{"speed":3}, "./Gun:RaycastWeapon":{"damage":5}, "./Gun":{"active":false}},
//    "removeComponents":["./Gun:AudioSource"],
//    "components":[...extra...], "children":[...extra...]}
// "removeComponents" leaves out components of the prefab (the first of that type on that object)
// before the extra components are added and the overrides applied; naming an object or component
// the prefab does not have is an error.
// A prefab file: {"format":1, "root":OBJECT}.
// Fields are set by name through each component's describe declaration (see FieldJson for the
// value forms); references and event bindings are resolved after every object exists, relative
// paths from the object that holds the component. Templates go under Scene::templateRoot()
// (path "/#templates/Name"). The whole load runs inside Scene::beginBatch/endBatch, so created
// hooks run once every field and reference is set. Any error stops the load and removes what it
// made; unknown keys are errors.
class LevelLoader {
public:
    static constexpr int kFormat = 1;

    // A checked level with its prefabs expanded, ready to build (the slow, scene-free half of a
    // load, which asynchronous loading does over several frames).
    struct Document {
        std::string file; // label used in messages
        std::string name; // "name" of the level, else the file's stem
        nlohmann::json root;
    };

    // Reads a data-relative level file ("levels/sandbox.json").
    static bool prepare(const std::string& dataRelativeFile, Document& out, LoadError& err);
    // Reads a level file from anywhere (the command line's --level-file); the prefabs it names
    // still come from data/.
    static bool prepareFile(const std::filesystem::path& path, Document& out, LoadError& err);
    // Parses level text; `label` names it in messages.
    static bool prepareText(const std::string& text, const std::string& label, Document& out, LoadError& err);
    // Makes the document's objects in `scene`. On failure nothing of it stays in the scene.
    static bool build(Scene& scene, const Document& doc, LoadError& err);

    // prepare + build.
    static bool loadLevel(Scene& scene, const std::string& dataRelativeFile, LoadError& err);
    // One prefab instance under `parent` (nullptr: a root); nullptr on failure.
    static SceneObject* loadPrefab(Scene& scene, const std::string& dataRelativeFile, Transform* parent,
                                   LoadError& err);
};

} // namespace sl
