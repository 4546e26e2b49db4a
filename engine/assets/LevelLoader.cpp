/*
 * Turns level and prefab files into scene objects in two stages. Preparing parses the text, checks
 * its keys and expands prefab instances into plain objects without touching a scene; building then
 * creates the objects and components from that document inside one scene batch. References are set
 * in a second pass, when every object exists, and the components' own data checks come last.
 * Problems are thrown as Fail from any depth and turned into a LoadError at the public methods,
 * and a failed build destroys what it had created. Build keeps pointers into the document, which
 * must stay unchanged until it returns.
 */
#include "engine/assets/LevelLoader.h"

#include "engine/assets/ModelFile.h"
#include "engine/render/ModelLibrary.h"

#include "engine/assets/DataPaths.h"
#include "engine/assets/FieldJson.h"
#include "engine/assets/ObjectProperties.h"
#include "engine/assets/ScenePath.h"
#include "engine/assets/StrictJson.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <map>
#include <set>
#include <unordered_map>
#include <vector>

namespace sl {

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

constexpr int kMaxJsonDepth = 96;       // nesting of JSON values in one file
constexpr int kMaxObjectDepth = 64;     // nesting of objects in the expanded tree
constexpr int kMaxPrefabDepth = 16;     // prefabs inside prefabs
constexpr std::size_t kMaxObjects = 100000;
const char* const kFileKey = "#file";   // internal: the file an expanded object came from

// Carries a LoadError up through the recursion of expanding and building. It does not derive from
// std::exception, so it needs its own catch, as in the public methods below.
struct Fail {
    LoadError e;
};

// noreturn lets callers go on after a failed check without an else, knowing that the value is good
// from there.
[[noreturn]] void fail(const std::string& file, const std::string& object, const std::string& field,
                       const std::string& message) {
    throw Fail{LoadError{file, object, field, message}};
}

// Names an object for messages while its JSON may still be unchecked, so each access tests the
// type first. Under "/Room", {"prefab":"props/Crate.json"} gives "/Room/Crate", and an object with
// neither key gives "/Room/?". Siblings with one name share a path here; Builder::pathFor adds the
// index later.
std::string childPath(const std::string& parent, const json& obj) {
    std::string n = "?";
    if (obj.is_object() && obj.contains("name") && obj["name"].is_string()) n = obj["name"].get<std::string>();
    else if (obj.is_object() && obj.contains("prefab") && obj["prefab"].is_string())
        n = fs::path(obj["prefab"].get<std::string>()).stem().string(); // an instance named after its prefab
    return parent + "/" + n;
}

// The document is known to be an object after this, which the key lookups of the callers rely on.
json parseText(const std::string& text, const std::string& label) {
    json j;
    std::string error;
    if (!StrictJson::parse(text, j, error, kMaxJsonDepth)) fail(label, "", "", error);
    if (!j.is_object()) fail(label, "", "", "expected a JSON object at the top");
    return j;
}

// Runs before the other keys are judged, so a file of another format is reported as such and not
// as a list of unknown keys.
void checkFormat(const json& doc, const std::string& label) {
    if (!doc.contains("format")) fail(label, "", "format", "missing format version (this build reads format 1)");
    const json& f = doc["format"];
    if (!f.is_number_integer() && !f.is_number_unsigned()) fail(label, "", "format", "expected an integer");
    if (f.get<std::int64_t>() != LevelLoader::kFormat)
        fail(label, "", "format", "format " + std::to_string(f.get<std::int64_t>()) + " is not supported (this build reads format 1)");
}

// Gives the path relative to the data folder, with forward slashes, or the full path when the file
// lies outside it, which shows as a leading "..". The folder is made canonical first because the
// comparison is purely textual. Prefabs are cached under this label, so it also decides when two
// paths mean the same file.
std::string dataLabel(const fs::path& full) {
    std::error_code ec;
    const fs::path base = fs::weakly_canonical(fs::absolute(DataPaths::root(), ec), ec);
    fs::path rel = full.lexically_relative(base);
    if (!rel.empty() && *rel.begin() != "..") return rel.generic_string();
    return full.generic_string();
}

// ---- expansion: prefab instances become plain objects, overrides merged ----

// Besides the object properties' file keys (ObjectProperties).
const std::set<std::string> kStructureKeys = {"components", "children", "prefab", "overrides", "removeComponents",
                                              kFileKey};

// Property keys are asked from ObjectProperties, so a property that gains a file key there is
// accepted in level files without a change here.
bool objectKey(const std::string& k) { return kStructureKeys.count(k) || ObjectProperties::findFileKey(k); }
const std::set<std::string> kComponentKeys = {"type", "enabled", "fields", kFileKey};

// Lives for one prepareText call: the parsed prefabs, the chain of open prefabs and the object
// count are shared by everything the document expands.
struct Expander {
    std::map<std::string, json> cache; // data-relative prefab file -> parsed document
    std::map<std::string, std::string> labels; // prefab path as written -> data-relative label
    std::vector<std::string> stack;    // prefab files being expanded (cycles)
    // Counted over the whole document, prefab contents included, so that a small file cannot
    // unfold into an endless scene. An instance counts twice, once itself and once for the prefab
    // root that replaces it.
    std::size_t objects = 0;

    // Checks the shape of one object, not of its children, which get their own call when they are
    // expanded. Types are tested before values are fetched, because a fetch of the wrong type
    // would throw with a message that names no object.
    void checkKeys(const json& obj, const std::string& file, const std::string& path) {
        if (!obj.is_object()) fail(file, path, "", "expected an object, got " + std::string(obj.type_name()));
        for (auto it = obj.begin(); it != obj.end(); ++it)
            if (!objectKey(it.key())) fail(file, path, it.key(), "unknown key");
        // A plain object must bring its name, while an instance may leave it to the prefab's root.
        // The two keys refused here act on a prefab's content, which a plain object does not have.
        if (!obj.contains("prefab")) {
            if (!obj.contains("name")) fail(file, path, "name", "missing object name");
            if (obj.contains("overrides")) fail(file, path, "overrides", "only a prefab instance has overrides");
            if (obj.contains("removeComponents"))
                fail(file, path, "removeComponents", "only a prefab instance can leave out its prefab's components");
        }
        if (obj.contains("name") && !obj["name"].is_string()) fail(file, path, "name", "expected a string");
        if (obj.contains("name") && obj["name"].get<std::string>().empty()) fail(file, path, "name", "empty object name");
        // In a path '/' separates objects, ':' starts a type, '[' an index and '.' a field, and
        // '#' begins the templates' prefix. A name that held one of them would be read as path
        // syntax.
        if (obj.contains("name") && obj["name"].get_ref<const std::string&>().find_first_of("/:[].#\n\r") != std::string::npos)
            fail(file, path, "name", "no path can reach '" + obj["name"].get<std::string>() +
                                     "': object names may not hold / : [ ] . # or a line break");
        for (const char* k : {"components", "children"})
            if (obj.contains(k) && !obj[k].is_array()) fail(file, path, k, "expected an array");
        if (obj.contains("components"))
            for (json& c : const_cast<json&>(obj)["components"]) {
                if (!c.is_object()) fail(file, path, "components", "expected an object per component");
                for (auto it = c.begin(); it != c.end(); ++it)
                    if (!kComponentKeys.count(it.key()))
                        fail(file, path, "components", "unknown key '" + it.key() + "' in a component");
                if (!c.contains("type") || !c["type"].is_string())
                    fail(file, path, "components", "a component needs \"type\": a registered type name");
                if (c.contains("fields") && !c["fields"].is_object())
                    fail(file, path, c["type"].get<std::string>(), "\"fields\" must be an object");
                if (c.contains("enabled") && !c["enabled"].is_boolean())
                    fail(file, path, c["type"].get<std::string>() + ".enabled", "expected a bool");
                // Components need their own file label because those of an instance are later
                // appended to the list of its prefab, where the object's label is that of another
                // file. obj is const here, yet this writes into it; expand passes a json it may
                // change.
                if (!c.contains(kFileKey)) c[kFileKey] = file;
            }
    }

    // The prefab's label (data-relative path) and parsed document; paths are checked once each.
    const json& loadPrefabDoc(const std::string& rel, const std::string& file, const std::string& path,
                              std::string& label) {
        // Two lookups: the path as written leads to a label, and the label to the document.
        // Different spellings of one file thus share one parse. A path enters labels only when its
        // document is loaded, so at() finds it. References into a std::map stay valid when nested
        // prefabs add more entries.
        auto known = labels.find(rel);
        if (known != labels.end()) {
            label = known->second;
            return cache.at(label);
        }
        fs::path full;
        std::string error;
        if (!DataPaths::resolve(rel, full, error)) fail(file, path, "prefab", error);
        label = dataLabel(full);
        auto it = cache.find(label);
        if (it != cache.end()) {
            labels[rel] = label;
            return it->second;
        }
        std::string text;
        if (!DataPaths::readFile(full, text, error)) fail(file, path, "prefab", error);
        json doc = parseText(text, label);
        checkFormat(doc, label);
        // Only the frame of the prefab file is checked here; the root object itself goes through
        // checkKeys when it is expanded.
        for (auto k = doc.begin(); k != doc.end(); ++k)
            if (k.key() != "format" && k.key() != "root") fail(label, "", k.key(), "unknown key");
        if (!doc.contains("root")) fail(label, "", "root", "a prefab needs a root object");
        labels[rel] = label;
        return cache.emplace(label, std::move(doc)).first->second;
    }

    // Finds an object of an expanded tree by a relative path ("." the root, "./A/B[1]").
    static json* findRelative(json& root, const std::string& rel) {
        // Walks down one name per step and gives null as soon as a step finds nothing. For
        // "./A/B[1]" the "./" is dropped, "A" is the first child of that name, and "B[1]" the
        // second child of A named B. An absolute path starts with an empty segment and so finds
        // nothing, and ".." fails because no name may hold a dot.
        std::string p = rel;
        if (p == "." || p.empty()) return &root;
        if (p.rfind("./", 0) == 0) p = p.substr(2);
        json* cur = &root;
        std::size_t start = 0;
        while (start <= p.size()) {
            const std::size_t end = p.find('/', start);
            std::string seg = p.substr(start, end == std::string::npos ? std::string::npos : end - start);
            int index = 0;
            const auto lb = seg.find('[');
            if (lb != std::string::npos) {
                if (seg.back() != ']') return nullptr;
                const std::string digits = seg.substr(lb + 1, seg.size() - lb - 2);
                // At most six digits are taken, which keeps stoi within the range of int.
                if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos)
                    return nullptr;
                index = std::stoi(digits);
                seg = seg.substr(0, lb);
            }
            if (seg.empty() || !cur->contains("children")) return nullptr;
            json* next = nullptr;
            int seen = 0;
            // seen is raised only for children whose name matches, because && stops at the first
            // false side. For index 1 the first match compares 0 and is passed over, and the
            // second compares 1 and is taken.
            for (json& ch : (*cur)["children"])
                if (ch.value("name", std::string()) == seg && seen++ == index) {
                    next = &ch;
                    break;
                }
            if (!next) return nullptr;
            cur = next;
            if (end == std::string::npos) break;
            start = end + 1;
        }
        return cur;
    }

    // Merges an instance's changes into the expanded prefab. A key without a type sets properties
    // of the object, and a key with one sets fields of a component; both replace single values and
    // leave the rest as the prefab has them.
    void applyOverrides(json& root, const json& overrides, const std::string& file, const std::string& path) {
        if (!overrides.is_object()) fail(file, path, "overrides", "expected an object of \"path[:Type]\": {...}");
        for (auto it = overrides.begin(); it != overrides.end(); ++it) {
            std::string objPath, type;
            const std::string key = it.key();
            if (!ScenePath::split(key, objPath, type)) fail(file, path, "overrides", "malformed override key '" + key + "'");
            if (!it.value().is_object()) fail(file, path, "overrides[" + key + "]", "expected an object");
            json* target = findRelative(root, objPath);
            if (!target) fail(file, path, "overrides[" + key + "]", "the prefab has no object at '" + objPath + "'");
            // Only property keys are allowed here, so an override cannot swap an object's children
            // or components.
            if (type.empty()) {
                for (auto f = it.value().begin(); f != it.value().end(); ++f) {
                    if (!ObjectProperties::findFileKey(f.key()))
                        fail(file, path, "overrides[" + key + "]." + f.key(), "unknown key");
                    (*target)[f.key()] = f.value();
                }
                continue;
            }
            json* comp = nullptr;
            // The first component of the type is the one changed; a second one of the same type on
            // the object cannot be named.
            if (target->contains("components"))
                for (json& c : (*target)["components"])
                    if (c["type"] == type) {
                        comp = &c;
                        break;
                    }
            if (!comp) fail(file, path, "overrides[" + key + "]", "the prefab's '" + objPath + "' has no component " + type);
            // operator[] adds the key as null when the component was written without fields, so
            // null is turned into an empty object before the merge.
            json& fields = (*comp)["fields"];
            if (fields.is_null()) fields = json::object();
            for (auto f = it.value().begin(); f != it.value().end(); ++f) fields[f.key()] = f.value();
        }
    }

    // Takes out of the expanded prefab the components an instance leaves out ("./Path:Type", the
    // first component of that type on that object). Runs before the instance's own components and
    // overrides, so that it reaches only what the prefab holds.
    void removeComponents(json& root, const json& list, const std::string& file, const std::string& path) {
        if (!list.is_array()) fail(file, path, "removeComponents", "expected an array of \"path:Type\"");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string where = "removeComponents[" + std::to_string(i) + "]";
            std::string objPath, type;
            // The type is required, since a bare object path would not say which component to
            // drop.
            if (!list[i].is_string() || !ScenePath::split(list[i].get<std::string>(), objPath, type) || type.empty())
                fail(file, path, where, "expected \"path:Type\", such as \".:Button\"");
            json* target = findRelative(root, objPath);
            if (!target) fail(file, path, where, "the prefab has no object at '" + objPath + "'");
            bool found = false;
            if (target->contains("components")) {
                // The loop ends with the first match, so the indices shifted by erase are not used
                // again. Each entry takes out one component; naming the same one twice removes two
                // of that type.
                json& comps = (*target)["components"];
                for (std::size_t c = 0; c < comps.size() && !found; ++c)
                    if (comps[c]["type"] == type) {
                        comps.erase(c);
                        found = true;
                    }
            }
            if (!found) fail(file, path, where, "the prefab's '" + objPath + "' has no component " + type);
        }
    }

    // Expands `obj` in place. `file` is the file it was written in, `path` its object path.
    void expand(json& obj, const std::string& file, const std::string& path, int depth) {
        // The two limits are tested before anything else is done with the object, so deep or huge
        // input stops here and does not exhaust the stack or memory.
        if (depth > kMaxObjectDepth) fail(file, path, "children", "objects nested too deep");
        if (++objects > kMaxObjects) fail(file, path, "", "too many objects (over " + std::to_string(kMaxObjects) + ")");
        checkKeys(obj, file, path);
        if (obj.contains("prefab")) {
            if (!obj["prefab"].is_string()) fail(file, path, "prefab", "expected a data-relative file path");
            const std::string rel = obj["prefab"].get<std::string>();
            if (int(stack.size()) >= kMaxPrefabDepth) fail(file, path, "prefab", "prefabs nested too deep");
            std::string label;
            const json& doc = loadPrefabDoc(rel, file, path, label);
            // stack holds the prefabs open at this moment, so one that appears again would expand
            // forever. Using a prefab twice side by side is fine, as it is popped after the first
            // use.
            for (const auto& s : stack)
                if (s == label) fail(file, path, "prefab", "prefab '" + label + "' contains itself");
            // A copy, because the cached document must stay unexpanded for the next instance of
            // the same prefab.
            json root = doc["root"];
            stack.push_back(label);
            // The root takes the instance's place in the tree, so it keeps the same path and
            // depth. It may be an instance of another prefab itself, which the same call unfolds.
            expand(root, label, path, depth);
            stack.pop_back();
            if (obj.contains("removeComponents")) removeComponents(root, obj["removeComponents"], file, path);
            // Properties written on the instance win over those of the prefab's root, so an
            // instance's own name or position replaces the prefab's.
            for (const ObjectProperties::Property& p : ObjectProperties::all())
                if (p.fileKey && obj.contains(p.fileKey)) root[p.fileKey] = obj[p.fileKey];
            for (const char* k : {"components", "children"})
                if (obj.contains(k)) {
                    json& dst = root[k];
                    if (dst.is_null()) dst = json::array();
                    // Additions go behind what the prefab holds. Children are expanded here, as
                    // part of the instance's file, because the prefab's own were already done with
                    // the root; components need no expansion.
                    for (json& extra : obj[k]) {
                        if (std::string(k) == "children") {
                            json e = extra;
                            expand(e, file, childPath(path, e), depth + 1);
                            dst.push_back(std::move(e));
                        } else {
                            dst.push_back(extra);
                        }
                    }
                }
            // Overrides come last, so they can also reach components and children that the
            // instance has just added.
            if (obj.contains("overrides")) applyOverrides(root, obj["overrides"], file, path);
            // The instance disappears: its "prefab" and "overrides" keys go with it, and the
            // building stage meets only plain objects.
            obj = std::move(root);
            return;
        }
        obj[kFileKey] = file;
        if (obj.contains("children"))
            for (json& ch : obj["children"]) expand(ch, file, childPath(path, ch), depth + 1);
    }
};

// ---- building ----

struct Deferred {
    Handle<Component> component;
    std::string name;
    // Points into the prepared document and does not own the value, so the document must outlive
    // the builder.
    const json* value;
    std::string file, object;
};

struct Loaded {
    Handle<Component> component;
    std::string file, object;
};

struct Builder {
    Scene& scene;
    std::vector<Deferred> deferred;
    std::vector<Loaded> loaded; // every component made, for the data checks after the references
    std::vector<Handle<SceneObject>> created; // everything made, to undo a failed load
    // Per parent (null: the scene roots), how many children of each name it has so far, so that
    // an object's path ("/A/B[2]") costs nothing more than its parent's path and one lookup.
    std::unordered_map<const Transform*, std::unordered_map<std::string, int>> nameCounts;

    // Must be called before the object is created, or the first count for its parent would include
    // the object itself. Two new objects named Crate under "/Room" give "/Room/Crate" and
    // "/Room/Crate[1]"; if one was there before the load, the first new one already gets [1].
    std::string pathFor(const std::string& name, Transform* parent, const std::string& parentPath) {
        auto [it, fresh] = nameCounts.try_emplace(parent);
        if (fresh) {
            // Objects that were there before this load count first, once per parent.
            if (parent) {
                for (const Transform* t : parent->children())
                    if (!t->object().destroyed()) ++it->second[t->object().name];
            } else {
                for (const SceneObject* r : scene.roots())
                    if (!r->destroyed()) ++it->second[r->name];
            }
        }
        // The count before this object is its index, and index 0 is left out of the path.
        const int index = it->second[name]++;
        return parentPath + "/" + name + (index ? "[" + std::to_string(index) + "]" : "");
    }

    // Destroys only what this load created, so objects that were in the scene before stay. It has
    // to run while the batch is still open.
    void undo() {
        // Marked destroyed before the batch ends, so none of their hooks run.
        for (auto& h : created)
            if (SceneObject* o = h.get()) scene.destroy(*o);
    }

    // Creates the object, then sets its properties, adds its components and builds its children,
    // parents before children. The recursion is as deep as the tree, which expansion has limited.
    // Reference fields are only noted down here, for resolveDeferred.
    SceneObject& build(const json& obj, Transform* parent, const std::string& parentPath) {
        const std::string file = obj.value(kFileKey, std::string());
        const std::string& name = obj["name"].get_ref<const std::string&>();
        const std::string path = pathFor(name, parent, parentPath);
        SceneObject& o = scene.createObject(name, parent);
        // Recorded at once, so that a failure in any step below still finds this object to undo.
        created.emplace_back(&o);
        // The name made the object; "active" waits until the children exist.
        const ObjectProperties::Property* active = ObjectProperties::findFileKey("active");
        for (const ObjectProperties::Property& p : ObjectProperties::all()) {
            if (!p.fileKey || &p == active || std::string_view(p.fileKey) == "name" || !obj.contains(p.fileKey)) continue;
            std::string e;
            if (!p.write(o, obj[p.fileKey], e)) fail(file, path, p.fileKey, e);
        }
        if (obj.contains("components"))
            for (const json& c : obj["components"]) addComponent(o, c, path);
        if (obj.contains("children"))
            for (const json& ch : obj["children"]) build(ch, &o.transform(), path);
        // The key got past the checks only because findFileKey knows it, so active is not null
        // here.
        if (obj.contains("active")) {
            std::string e;
            if (!active->write(o, obj["active"], e)) fail(file, path, "active", e);
        }
        return o;
    }

    void addComponent(SceneObject& o, const json& c, const std::string& path) {
        const std::string file = c.value(kFileKey, std::string());
        const std::string type = c["type"].get<std::string>();
        // Asked first so that a misspelt type gets its own message, apart from a known type that
        // could not be added.
        if (!ComponentRegistry::find(type)) fail(file, path, type, "unknown component type '" + type + "'");
        Component* comp = o.addComponent(type);
        if (!comp) fail(file, path, type, "component type '" + type + "' could not be made");
        if (c.contains("enabled")) comp->setEnabled(c["enabled"].get<bool>());
        // Recorded before the early return below, so that components without any fields take part
        // in the data checks too.
        loaded.push_back({Handle<Component>(comp), file, path});
        if (!c.contains("fields")) return;
        const FieldList fields(*comp);
        const json& fj = c["fields"];
        for (auto it = fj.begin(); it != fj.end(); ++it) {
            const FieldList::Entry* f = fields.entry(it.key());
            const std::string fieldName = type + "." + it.key();
            if (!f) fail(file, path, fieldName, "unknown field");
            // The target may come later in the file, so references wait. The name is stored and
            // not the FieldRef, and the field is looked up again in the second pass.
            if (FieldJson::isReference(f->ref)) {
                deferred.push_back({Handle<Component>(comp), it.key(), &it.value(), file, path});
                continue;
            }
            std::string e;
            // The empty context is enough, because fields that need a scene were put aside above.
            if (!FieldJson::read(f->ref, it.value(), {}, e, f->range)) fail(file, path, fieldName, e);
        }
    }

    // Runs when objects and templates all exist, so a reference may point forwards or into the
    // other list. Relative paths start at the object that holds the component. No range is passed,
    // since FieldJson applies none to references.
    void resolveDeferred() {
        for (const Deferred& d : deferred) {
            Component* comp = d.component.get();
            if (!comp) continue;
            const FieldList fields(*comp);
            const FieldRef* f = fields.find(d.name);
            const std::string fieldName = std::string(comp->typeName()) + "." + d.name;
            if (!f) fail(d.file, d.object, fieldName, "unknown field");
            std::string e;
            if (!FieldJson::read(*f, *d.value, FieldJson::Context{&scene, &comp->object()}, e)) fail(d.file, d.object, fieldName, e);
        }
        // The components' checks come after all references are set, so they may look at them.
        checkData();
    }

    void checkData() {
        for (const Loaded& l : loaded) {
            const Component* comp = l.component.get();
            if (!comp) continue;
            std::string field, why;
            // A check that names no field is reported for the component as a whole: "Type" in
            // place of "Type.field".
            if (!comp->checkData(field, why)) fail(l.file, l.object, std::string(comp->typeName()) + (field.empty() ? "" : "." + field), why);
        }
    }
};

// "objects" and "templates" may both be absent; a file with only its format passes and gives an
// empty level.
void checkLevelKeys(const json& doc, const std::string& label) {
    checkFormat(doc, label);
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "format" && it.key() != "name" && it.key() != "objects" && it.key() != "templates")
            fail(label, "", it.key(), "unknown key");
    if (doc.contains("name") && !doc["name"].is_string()) fail(label, "", "name", "expected a string");
    for (const char* k : {"objects", "templates"})
        if (doc.contains(k) && !doc[k].is_array()) fail(label, "", k, "expected an array of objects");
}

} // namespace

// The core that the other prepare methods and loadPrefab lead to. out is filled only after
// everything has passed, so a refused text leaves it as it was.
bool LevelLoader::prepareText(const std::string& text, const std::string& label, Document& out, LoadError& err) {
    try {
        json doc = parseText(text, label);
        checkLevelKeys(doc, label);
        Expander ex;
        for (const char* k : {"objects", "templates"}) {
            if (!doc.contains(k)) continue;
            // Templates get the path prefix that build gives them as well, so messages from both
            // stages name an object alike.
            const std::string prefix = std::string(k) == "templates" ? "/#templates" : "";
            for (json& o : doc[k]) ex.expand(o, label, childPath(prefix, o), 1);
        }
        out.file = label;
        // Without a "name" the file's stem serves: "levels/Harbor.json" gives "Harbor". This has
        // to come before doc is moved away in the next step.
        out.name = doc.contains("name") ? doc["name"].get<std::string>() : fs::path(label).stem().string();
        out.root = std::move(doc);
        return true;
    } catch (const Fail& f) {
        err = f.e;
    } catch (const std::exception& e) {
        // Anything the checks above missed still ends as a clean refusal.
        err = LoadError{label, "", "", std::string("cannot load: ") + e.what()};
    }
    return false;
}

// The path is made canonical before it is labelled, so that it compares correctly with the data
// folder's canonical path.
bool LevelLoader::prepareFile(const fs::path& path, Document& out, LoadError& err) {
    std::string text, error;
    std::error_code ec;
    const fs::path full = fs::weakly_canonical(fs::absolute(path, ec), ec);
    const std::string label = dataLabel(full);
    if (!DataPaths::readFile(full, text, error)) {
        err = LoadError{label, "", "", error};
        return false;
    }
    return prepareText(text, label, out, err);
}

// When the path cannot be resolved there is no file to label, so the error carries the path as it
// was given.
bool LevelLoader::prepare(const std::string& rel, Document& out, LoadError& err) {
    fs::path full;
    std::string error;
    if (!DataPaths::resolve(rel, full, error)) {
        err = LoadError{rel, "", "", error};
        return false;
    }
    return prepareFile(full, out, err);
}

namespace {
// Renderers that name model files read them through the data folder.
void giveModelLoader(Scene& scene) {
    ModelLibrary& models = scene.system<ModelLibrary>();
    // A loader that is already set stays, so an application can install its own before the first
    // load.
    if (!models.hasLoader()) models.setLoader(&ModelFile::load);
}
} // namespace

// Makes the objects of a prepared document; either all of them stay or, after a failure, none.
// Every exit from the try block reaches endBatch, so the batch is closed in both cases.
bool LevelLoader::build(Scene& scene, const Document& doc, LoadError& err) {
    giveModelLoader(scene);
    Builder b{scene, {}, {}, {}, {}};
    scene.beginBatch();
    bool ok = true;
    try {
        if (doc.root.contains("objects"))
            for (const json& o : doc.root["objects"]) b.build(o, nullptr, "");
        // Templates are built like other objects but below the scene's template root, with the
        // path prefix to match.
        if (doc.root.contains("templates"))
            for (const json& o : doc.root["templates"]) b.build(o, &scene.templateRoot().transform(), "/#templates");
        b.resolveDeferred();
    } catch (const Fail& f) {
        err = f.e;
        ok = false;
    } catch (const std::exception& e) {
        err = LoadError{doc.file, "", "", std::string("cannot load: ") + e.what()};
        ok = false;
    }
    // Must come before endBatch, which would otherwise start the objects of a failed load.
    if (!ok) b.undo();
    scene.endBatch();
    // The level's static geometry becomes one mesh per layer for rays and contacts.
    if (ok)
        if (PhysicsWorld* w = scene.findSystem<PhysicsWorld>()) w->mergeStaticGeometry();
    return ok;
}

// doc lives until build has returned, which covers the pointers the builder keeps into it. A
// failed prepare skips the build, so the scene is not touched.
bool LevelLoader::loadLevel(Scene& scene, const std::string& file, LoadError& err) {
    Document doc;
    return prepare(file, doc, err) && build(scene, doc, err);
}

// Adds one prefab to a running scene, under parent or as a root, and gives its root object or null
// with err set.
SceneObject* LevelLoader::loadPrefab(Scene& scene, const std::string& file, Transform* parent, LoadError& err) {
    // The prefab is wrapped as the only instance in a small level text, so that it passes through
    // the same checks and the same expansion as one placed in a file.
    json level = {{"format", kFormat}, {"objects", json::array({json{{"prefab", file}}})}};
    Document doc;
    if (!prepareText(level.dump(), file, doc, err)) return nullptr;
    giveModelLoader(scene);
    Builder b{scene, {}, {}, {}, {}};
    SceneObject* root = nullptr;
    scene.beginBatch();
    try {
        // Expansion has already replaced the instance by the prefab's root, so this is a plain
        // object. The parent's path goes in front, so that messages name the place in the scene
        // where the prefab was being added.
        root = &b.build(doc.root["objects"][0], parent, parent ? ScenePath::pathOf(parent->object()) : "");
        b.resolveDeferred();
    } catch (const Fail& f) {
        err = f.e;
        b.undo();
        root = nullptr;
    }
    scene.endBatch();
    return root;
}

} // namespace sl
