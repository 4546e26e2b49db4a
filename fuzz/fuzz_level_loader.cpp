// Feeds arbitrary bytes to the level loader as a level file, builds what loads into a scene and
// runs two frames of it.
#include "engine/assets/DataPaths.h"
#include "engine/assets/LevelLoader.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/EventList.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// One field of every kind, references and operations, so that every reader is reachable.
class FuzzProbe : public sl::Behaviour {
    SL_COMPONENT(FuzzProbe)
public:
    bool b = false;
    int i = 0;
    float f = 0;
    std::string s;
    glm::vec2 v2{0};
    glm::vec3 v3{0};
    glm::vec4 v4{0};
    glm::quat q{1, 0, 0, 0};
    sl::LayerMask mask;
    sl::Color color;
    std::vector<float> fl;
    std::vector<int> il;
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
        d.op("hit", [this](int n) { i += n; });
        d.op("set", [this](float x) { f = x; });
        d.op("poke", [this] { event.invoke(); });
    }
    void update() override {
        if (peer) peer->floatEvent.invoke(f);
    }
};

bool setUp() {
    sl::ComponentRegistry::add<FuzzProbe>();
    sl::Log::addSink([](const std::string&) {});
    // Prefabs named by inputs come from the corpus folder; nothing outside it is reachable.
    sl::DataPaths::setRoot(FUZZ_DATA_DIR);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = setUp();
    (void)ready;
    const std::string text(reinterpret_cast<const char*>(data), size);
    sl::LevelLoader::Document doc;
    sl::LoadError err;
    if (!sl::LevelLoader::prepareText(text, "fuzz.json", doc, err)) {
        (void)err.text();
        return 0;
    }
    sl::Scene scene;
    if (sl::LevelLoader::build(scene, doc, err)) {
        scene.tick(0.02f);
        scene.tick(0.02f);
    }
    return 0;
}
