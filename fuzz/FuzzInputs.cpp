/*
 * Turns raw bytes into work for three groups of parsers, carrying on past parsing so that accepted
 * input also runs through the code that consumes it. A level is built into a scene and ticked, a
 * script's events are walked and the same bytes tried as paths, and a model is flattened and then
 * skinned over a humanoid. Levels rely on the process-wide setup, which happens once and points
 * the data root at a private temporary copy. Each level or model gets its own runtime and scene,
 * so objects from one input do not reach the next.
 */
#include "FuzzInputs.h"

#include "engine/assets/EngineServices.h"
#include "engine/assets/ModelFile.h"

#include "app/RunnerScript.h"
#include "app/WatchPath.h"
#include "engine/assets/DataPaths.h"
#include "engine/assets/EngineComponents.h"
#include "engine/assets/LevelLoader.h"
#include "engine/assets/SceneManager.h"
#include "engine/anim/Humanoid.h"
#include "engine/input/Input.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/EventList.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"
#include "game/GameComponents.h"

#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// One field of every kind, references and operations, so that every reader is reachable.
class FuzzProbe : public sl::Behaviour {
    SL_COMPONENT(FuzzProbe)
public:
    // Each member here needs a matching entry in describe(); one without it cannot be reached from
    // a level file.
    bool b = false;
    int i = 0;
    float f = 0;
    std::string s;
    glm::vec2 v2{0};
    glm::vec3 v3{0};
    glm::vec4 v4{0};
    // glm takes w first, so this is the identity rotation.
    glm::quat q{1, 0, 0, 0};
    sl::LayerMask mask;
    sl::Color color;
    std::vector<float> fl;
    std::vector<int> il;
    // The trailing underscore keeps the member from hiding namespace sl inside the class; its
    // described name is still "sl".
    std::vector<std::string> sl_;
    std::vector<glm::vec3> vl;
    sl::Handle<sl::SceneObject> object;
    sl::Handle<FuzzProbe> peer;
    std::vector<sl::Handle<sl::SceneObject>> objects;
    sl::EventList<> event;
    sl::EventList<float> floatEvent;
    void describe(sl::Describer& d) override {
        d.field("b", b);
        d.field("i", i);
        d.field("f", f);
        d.field("s", s);
        d.field("v2", v2);
        d.field("v3", v3);
        d.field("v4", v4);
        d.field("q", q);
        d.field("mask", mask);
        d.field("color", color);
        d.field("fl", fl);
        d.field("il", il);
        d.field("sl", sl_);
        d.field("vl", vl);
        d.field("object", object);
        d.field("peer", peer);
        d.field("objects", objects);
        d.field("event", event);
        d.field("floatEvent", floatEvent);
        // The operations take an int, a float and nothing, so calls with each argument shape have
        // a target. "poke" also fires the probe's own event, which lets one call lead to further
        // ones.
        d.op("hit", [this](int n) { i += n; });
        d.op("set", [this](float x) { f = x; });
        d.op("poke", [this] { event.invoke(); });
    }
    void update() override {
        // The event fired is the peer's, not this probe's: with f = 2.5 and a peer set, the peer's
        // floatEvent is invoked with 2.5 on each update. An absent peer is skipped.
        if (peer) peer->floatEvent.invoke(f);
    }
};

// The process id in the folder name keeps fuzzers running side by side out of each other's files.
// Whatever an earlier process with the same id left there is removed first. Errors go into ec, so
// a failed copy does not throw and the path is returned regardless.
fs::path dataCopy() {
    const fs::path dir = fs::temp_directory_path() / ("sl_fuzz_data_" + std::to_string(::getpid()));
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    fs::copy(STRIKELINE_SOURCE_DATA_DIR, dir, fs::copy_options::recursive, ec);
    // Copied second and with skip_existing, so where both trees hold a prefab of the same name the
    // repository's own file stays.
    fs::copy(FUZZ_DIR "/corpus/data/prefabs", dir / "prefabs", fs::copy_options::recursive | fs::copy_options::skip_existing, ec);
    return dir;
}

} // namespace

void FuzzInputs::setUp() {
    // The lambda initialises a function-local static, so its body runs on the first call only and
    // later calls cost just a check.
    static const bool done = [] {
        sl::EngineComponents::registerAll();
        game::GameComponents::registerAll();
        sl::ComponentRegistry::add<FuzzProbe>();
        sl::Log::addSink([](const std::string&) {});
        static const fs::path root = dataCopy();
        // Removed when the process ends normally (libFuzzer and the tests both return from main).
        static struct Cleanup {
            // root is constructed before cleanup and statics are destroyed in reverse order, so
            // the path is still valid here.
            ~Cleanup() {
                std::error_code ec;
                fs::remove_all(root, ec);
            }
        } cleanup;
        sl::DataPaths::setRoot(root);
        return true;
    }();
    (void)done;
}

void FuzzInputs::level(const std::string& bytes) {
    setUp();
    sl::LevelLoader::Document doc;
    sl::LoadError err;
    // Rejected bytes stop here, after the error text has been formatted as well, and no runtime or
    // scene is made for them.
    if (!sl::LevelLoader::prepareText(bytes, "fuzz.json", doc, err)) {
        (void)err.text();
        return;
    }
    // Input is reached through static calls rather than through the runtime, so it is reset for
    // each level to keep one input's result from depending on the one before.
    sl::Input::reset();
    sl::Runtime runtime;
    sl::EngineServices::provide(runtime);
    // Declared after the runtime it refers to, so it is destroyed before it.
    sl::Scene scene(runtime);
    if (sl::LevelLoader::build(scene, doc, err))
        for (int i = 0; i < 4; ++i) scene.tick(0.02f);
}

void FuzzInputs::script(const std::string& bytes) {
    app::RunnerScript script;
    std::string error;
    if (app::RunnerScript::parse(bytes, script, error))
        for (const auto& e : script.events) (void)e.name.size();
    // The same bytes as a watch path and as a call path.
    app::WatchPath p;
    // settable() is asked only of a path that parsed.
    if (app::WatchPath::parse(bytes, p, error)) (void)p.settable(error);
    (void)app::WatchPath::parseCall(bytes, p, error);
}

void FuzzInputs::model(const std::string& bytes) {
    std::string error;
    const std::shared_ptr<const sl::Model> m = sl::ModelFile::parse(bytes, "fuzz.glb", error);
    if (!m) return;
    int image = -1;
    // Node -1 asks for the whole model; the loop below asks for single nodes, at most the first
    // 64, which bounds the time a file with a great many nodes can take.
    std::size_t triangles = m->flatten(-1, image).triangleCount();
    for (std::size_t n = 0; n < m->nodes.size() && n < 64; ++n) triangles += m->flatten(int(n), image).triangleCount();
    (void)triangles;
    // Every skinned node drawn over a humanoid skeleton, as a character's renderer does.
    sl::Runtime runtime;
    sl::EngineServices::provide(runtime);
    sl::Scene scene(runtime);
    // Every path is answered with the model already parsed, so the name set on the renderers below
    // never leads to a file. The lambda's shared pointer keeps the model alive as long as the
    // loader is held.
    scene.system<sl::ModelLibrary>().setLoader([m](const std::string&, std::string&) { return m; });
    sl::SceneObject& body = scene.createObject("Body");
    body.addComponent<sl::Humanoid>();
    std::vector<glm::mat4> palette;
    // tried counts skinned nodes only. If nodes 90 to 99 are the skinned ones, the first 90 are
    // passed over, 90 to 97 are tried, and the loop ends with tried at 8.
    for (std::size_t n = 0, tried = 0; n < m->nodes.size() && tried < 8; ++n) {
        if (m->nodes[n].skin < 0) continue;
        ++tried;
        sl::SkinnedMeshRenderer& r = body.addComponent<sl::SkinnedMeshRenderer>();
        r.model = "fuzz.glb";
        r.mesh = m->nodes[n].name;
        std::string field, why;
        // Joint matrices are computed only for a renderer whose data passes its own check, the
        // precondition this code keeps for arbitrary models.
        if (r.checkData(field, why)) (void)r.jointMatrices(palette);
    }
}
