/*
 * Writes small level and prefab files into the fixture's folder, loads them into a TestScene, and
 * checks either the error text or the objects that came out. The refusal tests run tables of cases
 * through one file name, with a new scene for each case, and search the message for fragments. The
 * loading tests find objects by scene path and compare their Probe and Marker fields.
 * Probe::trace, which is static, shows which created hooks ran and in what order. The last test
 * calls DataPaths directly, without a level.
 */
#include "AssetsFixture.h"
#include "tests/support/TestScene.h"

#include "engine/assets/EngineComponents.h"
#include "engine/assets/LevelLoader.h"
#include "engine/assets/ScenePath.h"

using namespace sl;

namespace {

// Adds nothing to the fixture, but gives these tests a suite name of their own, which also becomes
// part of the folder name.
struct LevelLoaderTest : AssetsFixture {};

TEST_F(LevelLoaderTest, EachBrokenFileStopsWithOneMessageNamingFileObjectAndField) {
    // A good prefab for the cases that go through one.
    write("prefabs/ok.json", R"({"format":1,"root":{"name":"Ok","components":[{"type":"Probe"}]}})");
    // Writing a prefab that lists itself as a child does no harm by itself; the load of the case
    // that uses it has to stop instead of recursing.
    write("prefabs/loop.json", R"({"format":1,"root":{"name":"L","children":[{"prefab":"prefabs/loop.json"}]}})");
    struct Case {
        const char* what;
        const char* level;
        // All of them must occur, in any order, so wording around them is free to change.
        std::vector<const char*> expect; // substrings of the message
    };
    // Paths in messages count equal names from 0 and leave out the first index: the second B under
    // the second A is /A[1]/B[1]. Templates appear under /#templates. Numbers can fail at two
    // stages: 1e999 does not fit a double and stops the JSON parser, while 1e300 parses but is too
    // large for the float field speed and is reported as not finite.
    const std::vector<Case> cases = {
        {"malformed JSON", R"({"format":1,"objects":[)", {"levels/bad.json", "malformed JSON"}},
        {"number beyond double range", R"({"format":1,"objects":[{"name":"A","position":[1e999,0,0]}]})",
         {"levels/bad.json", "malformed JSON", "overflow"}},
        {"duplicate key", R"({"format":1,"objects":[{"name":"A","name":"B"}]})", {"levels/bad.json", "duplicate key 'name'"}},
        {"duplicate key in an object deep in a list",
         R"({"format":1,"objects":[{"name":"A"},{"name":"B","components":[{"type":"Probe","fields":{"speed":1,"speed":2}}]}]})",
         {"levels/bad.json", "duplicate key 'speed'"}},
        {"missing format", R"({"objects":[]})", {"levels/bad.json", "format", "missing"}},
        {"future format", R"({"format":2,"objects":[]})", {"format 2 is not supported"}},
        {"unknown level key", R"({"format":1,"objets":[]})", {"levels/bad.json", "objets", "unknown key"}},
        {"unknown object key", R"({"format":1,"objects":[{"name":"A","postion":[0,0,0]}]})", {"/A", "postion", "unknown key"}},
        {"unknown component key",
         R"({"format":1,"objects":[{"name":"A","components":[{"type":"Probe","feilds":{}}]}]})", {"/A", "feilds"}},
        {"unknown component type",
         R"({"format":1,"objects":[{"name":"A","children":[{"name":"B","components":[{"type":"Nope"}]}]}]})",
         {"levels/bad.json", "/A/B", "Nope", "unknown component type"}},
        {"unknown field",
         R"({"format":1,"objects":[{"name":"A","components":[{"type":"Probe","fields":{"sped":2}}]}]})",
         {"/A", "Probe.sped", "unknown field"}},
        {"error path of the second of two equal names",
         R"({"format":1,"objects":[{"name":"A"},{"name":"A","children":[{"name":"B"},{"name":"B","components":[{"type":"Nope"}]}]}]})",
         {"/A[1]/B[1]", "Nope"}},
        {"error path inside a template",
         R"({"format":1,"templates":[{"name":"T","components":[{"type":"Probe","fields":{"sped":2}}]}]})",
         {"/#templates/T", "Probe.sped"}},
        {"wrong value type",
         R"({"format":1,"objects":[{"name":"A","components":[{"type":"Probe","fields":{"speed":"fast"}}]}]})",
         {"/A", "Probe.speed", "expected a number, got a string"}},
        {"wrong vector size",
         R"({"format":1,"objects":[{"name":"A","components":[{"type":"Probe","fields":{"offset":[1,2]}}]}]})",
         {"Probe.offset", "3 numbers"}},
        {"non-finite number",
         R"({"format":1,"objects":[{"name":"A","components":[{"type":"Probe","fields":{"speed":1e300}}]}]})",
         {"Probe.speed", "not finite"}},
        {"unresolved reference",
         R"({"format":1,"objects":[{"name":"A","components":[{"type":"Probe","fields":{"target":"/Missing"}}]}]})",
         {"/A", "Probe.target", "unresolved reference", "/Missing"}},
        {"reference to the wrong component type",
         R"({"format":1,"objects":[{"name":"A","components":[{"type":"Marker"},{"type":"Probe","fields":{"peer":"/A:Marker"}}]}]})",
         {"Probe.peer", "not of the referenced kind"}},
        {"unknown operation",
         R"({"format":1,"objects":[{"name":"A","components":[{"type":"Probe","fields":{"pressed":[{"target":"/A","op":"jump"}]}}]}]})",
         {"/A", "Probe.pressed", "unknown operation 'jump'"}},
        {"operation argument the event does not pass",
         R"({"format":1,"objects":[{"name":"A","components":[{"type":"Probe","fields":{"pressed":[{"target":"/A","op":"add"}]}}]}]})",
         {"Probe.pressed", "takes a int argument"}},
        {"prefab path leaving data/", R"({"format":1,"objects":[{"prefab":"../secret.json"}]})",
         {"levels/bad.json", "prefab", "leaves data/"}},
        {"absolute prefab path", R"({"format":1,"objects":[{"prefab":"/etc/passwd"}]})", {"prefab", "absolute"}},
        {"missing prefab", R"({"format":1,"objects":[{"prefab":"prefabs/none.json"}]})", {"prefab", "no such file"}},
        {"prefab containing itself", R"({"format":1,"objects":[{"prefab":"prefabs/loop.json"}]})", {"contains itself"}},
        {"override of a missing child",
         R"({"format":1,"objects":[{"prefab":"prefabs/ok.json","overrides":{"./Gun:Probe":{"speed":2}}}]})",
         {"/ok", "overrides[./Gun:Probe]", "has no object at './Gun'"}},
        {"override of a missing field",
         R"({"format":1,"objects":[{"prefab":"prefabs/ok.json","overrides":{".:Probe":{"sped":2}}}]})",
         {"Probe.sped", "unknown field"}},
        {"unknown layer", R"({"format":1,"objects":[{"name":"A","layer":"Nowhere"}]})", {"/A", "layer", "Nowhere"}},
        {"leaving out a component the prefab does not have",
         R"({"format":1,"objects":[{"prefab":"prefabs/ok.json","removeComponents":[".:Marker"]}]})",
         {"levels/bad.json", "/ok", "removeComponents[0]", "has no component Marker"}},
        {"leaving out a component of a missing child",
         R"({"format":1,"objects":[{"prefab":"prefabs/ok.json","removeComponents":[".:Probe","./Gun:Probe"]}]})",
         {"removeComponents[1]", "has no object at './Gun'"}},
        {"leaving out a component without naming its type",
         R"({"format":1,"objects":[{"prefab":"prefabs/ok.json","removeComponents":["."]}]})",
         {"removeComponents[0]", "expected \"path:Type\""}},
        {"overriding a component the instance left out",
         R"({"format":1,"objects":[{"prefab":"prefabs/ok.json","removeComponents":[".:Probe"],"overrides":{".:Probe":{"speed":2}}}]})",
         {"overrides[.:Probe]", "has no component Probe"}},
        {"leaving out components of a plain object",
         R"({"format":1,"objects":[{"name":"A","removeComponents":[".:Probe"]}]})", {"/A", "removeComponents", "only a prefab instance"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case overwrites the same file, so the expected file name is the same throughout
        // the table.
        write("levels/bad.json", c.level);
        sltest::TestScene scene;
        LoadError err;
        EXPECT_FALSE(LevelLoader::loadLevel(scene, "levels/bad.json", err));
        const std::string msg = err.text();
        for (const char* e : c.expect) EXPECT_NE(msg.find(e), std::string::npos) << msg;
        // Nothing of the failed load stays, and no created hook ran.
        scene.tick(0.01f);
        // The tick before this gives a hook that is still waiting its chance to run, so an empty
        // trace means none was left behind.
        EXPECT_TRUE(scene.roots().empty()) << msg;
        EXPECT_TRUE(Probe::trace.empty()) << msg;
        // The trace outlives the scene; without this, one failing case would make the later ones
        // fail too.
        Probe::trace.clear();
    }
}

TEST_F(LevelLoaderTest, ValuesNothingCanWorkWithAreRefusedByFileObjectAndField) {
    // The fixture registers only Probe and Marker, while these cases also name colliders, cameras,
    // joints and other engine types.
    EngineComponents::registerAll();
    struct Case {
        const char* what;
        const char* object; // the object's JSON inside "objects"
        std::vector<const char*> expect;
    };
    // A few of the numbers: the vertices (0,0,0), (1,0,0) and (2,0,0) lie on one line, so their
    // triangle has no area. Three vertices allow the indices 0 to 2, which makes 7 invalid.
    // 3000000000 is above 2147483647, the largest 32-bit int, and has to be refused rather than
    // wrapped to a negative count.
    const std::vector<Case> cases = {
        {"zero box size", R"({"name":"A","components":[{"type":"BoxCollider","fields":{"size":[1,0,1]}}]})", {"/A", "BoxCollider.size"}},
        {"negative box size", R"({"name":"A","components":[{"type":"BoxCollider","fields":{"size":[-1,1,1]}}]})", {"BoxCollider.size"}},
        {"negative capsule radius", R"({"name":"A","components":[{"type":"CapsuleCollider","fields":{"radius":-0.5}}]})",
         {"CapsuleCollider.radius"}},
        {"capsule along a fourth axis", R"({"name":"A","components":[{"type":"CapsuleCollider","fields":{"direction":3}}]})",
         {"CapsuleCollider.direction"}},
        {"zero sphere radius", R"({"name":"A","components":[{"type":"SphereCollider","fields":{"radius":0}}]})", {"SphereCollider.radius"}},
        {"zero field of view", R"({"name":"Cam","components":[{"type":"Camera","fields":{"fieldOfView":0}}]})",
         {"/Cam", "Camera.fieldOfView"}},
        {"near beyond far", R"({"name":"Cam","components":[{"type":"Camera","fields":{"nearClip":50,"farClip":10}}]})",
         {"Camera.nearClip", "farClip"}},
        {"negative viewport", R"({"name":"Cam","components":[{"type":"Camera","fields":{"viewport":[0,0,-1,1]}}]})", {"Camera.viewport"}},
        {"unknown mesh", R"({"name":"A","components":[{"type":"MeshRenderer","fields":{"mesh":"teapot"}}]})", {"MeshRenderer.mesh", "teapot"}},
        {"unknown clip", R"({"name":"A","components":[{"type":"AudioSource","fields":{"clip":"kazoo"}}]})", {"AudioSource.clip", "kazoo"}},
        {"two rigid bodies", R"({"name":"A","components":[{"type":"RigidBody"},{"type":"RigidBody"}]})", {"/A", "RigidBody", "second rigid body"}},
        {"joint without a body", R"({"name":"A","components":[{"type":"HingeJoint"}]})", {"/A", "HingeJoint", "needs a RigidBody"}},
        {"degenerate mesh collider",
         R"({"name":"A","components":[{"type":"MeshCollider","fields":{"vertices":[[0,0,0],[1,0,0],[2,0,0]],"triangles":[0,1,2]}}]})",
         {"MeshCollider.triangles", "zero area"}},
        {"mesh collider index past the vertices",
         R"({"name":"A","components":[{"type":"MeshCollider","fields":{"vertices":[[0,0,0],[1,0,0],[0,1,0]],"triangles":[0,1,7]}}]})",
         {"MeshCollider.triangles", "index 7"}},
        {"integer literal out of range", R"({"name":"A","components":[{"type":"Probe","fields":{"count":3000000000}}]})",
         {"Probe.count", "out of range"}},
        {"position beyond 1e30", R"({"name":"A","position":[0,2e30,0]})", {"/A", "position", "1e30"}},
        {"zero scale", R"({"name":"A","scale":[1,0,1]})", {"/A", "scale", "0"}},
        {"scale beyond 1e30", R"({"name":"A","scale":[1e31,1,1]})", {"scale", "1e30"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The table holds only the object, and the wrapper around it is valid, so the one thing
        // wrong is inside the object.
        write("levels/bad.json", std::string(R"({"format":1,"objects":[)") + c.object + "]}");
        sltest::TestScene scene;
        LoadError err;
        EXPECT_FALSE(LevelLoader::loadLevel(scene, "levels/bad.json", err));
        const std::string msg = err.text();
        EXPECT_NE(msg.find("levels/bad.json"), std::string::npos) << msg;
        for (const char* e : c.expect) EXPECT_NE(msg.find(e), std::string::npos) << msg;
        scene.tick(0.01f);
        // A refused value must not leave a half-built object behind, even when the object's own
        // JSON was well formed.
        EXPECT_TRUE(scene.roots().empty()) << msg;
    }
    // Names no path can reach.
    for (const char* name : {"a/b", "a:b", "a[1]", "a.b", "#a", "a\\nb"}) {
        SCOPED_TRACE(name);
        // Slash, colon, brackets, dot and # have a meaning in paths, so a name that contains one
        // could not be told apart from the path syntax. The last name reaches the file as a
        // backslash and an n, which JSON turns into a line break.
        write("levels/bad.json", std::string(R"({"format":1,"objects":[{"name":")") + name + R"("}]})");
        sltest::TestScene scene;
        LoadError err;
        EXPECT_FALSE(LevelLoader::loadLevel(scene, "levels/bad.json", err));
        EXPECT_NE(err.text().find("no path can reach"), std::string::npos) << err.text();
    }
}

// Uses the ranges that Probe::describe declares: passes 0..16, reach 0..10 m and gains 0..1.
TEST_F(LevelLoaderTest, ValuesOutsideTheDeclaredRangeAreRefusedWithTheRange) {
    struct Case {
        const char* fields;
        std::vector<const char*> expect;
    };
    // For vectors and lists the message also gives the element, counted from 0: in [1,11,1] the 11
    // is element 1, and in [0.5,1,1.5] the 1.5 is element 2. The unit in "0..10 m" comes from the
    // declaration.
    const std::vector<Case> cases = {
        {R"("passes":1000000000)", {"Probe.passes", "1000000000 is out of range (0..16)"}},
        {R"("passes":-1)", {"Probe.passes", "-1 is out of range"}},
        {R"("reach":[1,11,1])", {"Probe.reach", "element 1", "11 is out of range (0..10 m)"}},
        {R"("gains":[0.5,1,1.5])", {"Probe.gains", "element 2", "1.5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        // The probe sits on a child, so the message has to give the whole path /A/B and not just
        // the object's name.
        write("levels/bad.json", std::string(R"({"format":1,"objects":[{"name":"A","children":[{"name":"B",)"
                                             R"("components":[{"type":"Probe","fields":{)") + c.fields + "}}]}]}]}");
        sltest::TestScene scene;
        LoadError err;
        EXPECT_FALSE(LevelLoader::loadLevel(scene, "levels/bad.json", err));
        const std::string msg = err.text();
        for (const char* e : {"levels/bad.json", "/A/B"}) EXPECT_NE(msg.find(e), std::string::npos) << msg;
        for (const char* e : c.expect) EXPECT_NE(msg.find(e), std::string::npos) << msg;
    }
    // The bounds themselves are allowed.
    write("levels/ok.json", R"({"format":1,"objects":[{"name":"A","components":[{"type":"Probe","fields":{)"
                            R"("passes":16,"reach":[0,10,0],"gains":[0,1]}}]}]})");
    // The values in ok.json lie exactly on the limits, 16 for passes, 0 and 10 for reach, 0 and 1
    // for gains, so a comparison that leaves out the bounds would fail here.
    sltest::TestScene scene;
    LoadError err;
    ASSERT_TRUE(LevelLoader::loadLevel(scene, "levels/ok.json", err)) << err.text();
    EXPECT_EQ(scene.find("/A")->getComponent<Probe>()->passes, 16);
}

// Code can assign a field directly, past the check that loading makes. Instantiating meets such
// values again, and there they are clamped and logged instead of refused.
TEST_F(LevelLoaderTest, ATemplateCopyPullsValuesCodeSetPastTheRangeBackIn) {
    write("levels/a.json", R"({"format":1,"objects":[{"name":"A","components":[{"type":"Probe"}]}]})");
    sltest::TestScene scene;
    LoadError err;
    ASSERT_TRUE(LevelLoader::loadLevel(scene, "levels/a.json", err)) << err.text();
    std::vector<std::string> lines;
    // The sink writes into the local vector by reference, so it has to be removed before lines
    // goes out of scope. Removing it right after the copy also keeps later messages out of the
    // count.
    const int sink = Log::addSink([&](const std::string& l) { lines.push_back(l); });
    Probe* p = scene.find("/A")->getComponent<Probe>();
    p->passes = 500;
    p->reach = glm::vec3(-3, 4, 99);
    SceneObject& copy = scene.instantiate(*scene.find("/A"));
    Log::removeSink(sink);
    const Probe* c = copy.getComponent<Probe>();
    EXPECT_EQ(c->passes, 16);
    // Each element is clamped separately: -3 rises to 0, 4 is inside 0..10 and stays, and 99 drops
    // to 10.
    EXPECT_EQ(c->reach, glm::vec3(0, 4, 10));
    // One line per field, not per element: reach had two values out of range but adds a single
    // line. The line for passes comes first, as in describe.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("Probe.passes"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("0..16"), std::string::npos) << lines[0];
}

// Player refers to the Enemy objects further down the file, so references can only be resolved
// once all objects exist. The hooks have to wait for that as well, which awakeSawTarget shows.
TEST_F(LevelLoaderTest, FieldsAndReferencesAreSetBeforeCreatedHooksRun) {
    write("levels/a.json", R"({
      "format": 1, "name": "Alpha",
      "objects": [
        {"name": "Player", "tag": "Player", "layer": 4, "position": [1, 2, 3], "rotation": [0, 90, 0],
         "components": [{"type": "Probe", "fields": {
            "flag": true, "count": 7, "speed": 2.5, "label": "p", "offset": [1, 0, -1], "turn": [0, 0, 0, 1],
            "mask": ["Default", "Water"], "tint": "#ff000080", "weights": [0.5, 1], "names": ["a", "b"],
            "target": "./Camera", "peer": "/Enemy[1]:Probe", "points": ["/Enemy", "/Enemy[1]", null]}}],
         "children": [{"name": "Camera", "components": [{"type": "Marker", "fields": {"id": 3}}]}]},
        {"name": "Enemy", "components": [{"type": "Probe", "fields": {"label": "e0", "target": "../Player"}}]},
        {"name": "Enemy", "active": false,
         "components": [{"type": "Probe", "enabled": false, "fields": {"label": "e1", "target": "/Player/Camera"}}]}
      ]})");
    sltest::TestScene scene;
    LoadError err;
    ASSERT_TRUE(LevelLoader::loadLevel(scene, "levels/a.json", err)) << err.text();
    SceneObject* player = scene.find("/Player");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->tag, "Player");
    EXPECT_EQ(player->layer(), 4);
    EXPECT_NEAR(player->transform().position().y, 2.0f, 1e-6f);
    EXPECT_NEAR(player->transform().eulerAngles().y, 90.0f, 1e-3f);
    Probe* p = player->getComponent<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->count, 7);
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    // Layer names turn into bits of the mask: Default is layer 0 and Water layer 4, which together
    // give binary 10001.
    EXPECT_EQ(p->mask.bits, (1u << 0) | (1u << 4));
    // The last two digits of #ff000080 are the alpha: hexadecimal 80 is 128, out of 255.
    EXPECT_NEAR(p->tint.rgba.w, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(p->names, (std::vector<std::string>{"a", "b"}));
    // "./Camera" starts at the object that holds the probe. The "../Player" of the first Enemy
    // goes up one level and from there down to its sibling.
    EXPECT_EQ(p->target.get(), scene.find("/Player/Camera"));
    EXPECT_EQ(p->peer.get(), scene.find("/Enemy[1]")->getComponent<Probe>());
    ASSERT_EQ(p->points.size(), 3u);
    EXPECT_EQ(p->points[1].get(), scene.find("/Enemy[1]"));
    // A null in the list keeps its place as an empty handle, so the size stays 3 and the entries
    // around it do not shift.
    EXPECT_FALSE(p->points[2].alive());
    EXPECT_TRUE(p->awakeSawTarget);
    EXPECT_EQ(scene.find("/Enemy")->getComponent<Probe>()->target.get(), player);
    // The inactive object's behaviour has no created hook yet and stays disabled.
    Probe* e1 = scene.find("/Enemy[1]")->getComponent<Probe>();
    EXPECT_FALSE(e1->enabled());
    EXPECT_EQ(e1->target.get(), scene.find("/Player/Camera"));
    // The hooks ran in file order, and e1 is absent because its object is inactive and its
    // component disabled.
    EXPECT_EQ(Probe::trace, (std::vector<std::string>{"p:awake", "e0:awake"}));
    // Paths read back the way files write them.
    EXPECT_EQ(ScenePath::pathOf(e1), "/Enemy[1]:Probe");
}

// Two instances of one prefab stand side by side, one plain and one changed, so that a change
// leaking into the shared prefab would show on the plain one.
TEST_F(LevelLoaderTest, PrefabInstancesTakeOverridesAndLeaveThePrefabAlone) {
    write("prefabs/enemy.json", R"({"format":1,"root":{
        "name":"Enemy","tag":"Enemy",
        "components":[{"type":"Probe","fields":{"label":"enemy","speed":1,"target":"./Gun"}}],
        "children":[{"name":"Gun","components":[{"type":"Marker","fields":{"id":1}}]}]}})");
    // An override key with a type, such as "./Gun:Marker", sets fields of that component; without
    // a type, as in "./Gun", it sets properties of the object itself, here the tag. "components"
    // and "children" add to what the prefab brings.
    write("levels/a.json", R"({"format":1,"objects":[
        {"prefab":"prefabs/enemy.json"},
        {"prefab":"prefabs/enemy.json","name":"Boss","position":[5,0,0],
         "overrides":{".:Probe":{"speed":4},"./Gun:Marker":{"id":9},"./Gun":{"tag":"BigGun"}},
         "components":[{"type":"Marker","fields":{"id":2}}],
         "children":[{"name":"Hat"}]}]})");
    sltest::TestScene scene;
    LoadError err;
    ASSERT_TRUE(LevelLoader::loadLevel(scene, "levels/a.json", err)) << err.text();
    // The first entry gives no name, so the instance takes the one of the prefab's root.
    SceneObject* plain = scene.find("/Enemy");
    SceneObject* boss = scene.find("/Boss");
    ASSERT_TRUE(plain && boss);
    EXPECT_FLOAT_EQ(plain->getComponent<Probe>()->speed, 1.0f);
    EXPECT_EQ(scene.find("/Enemy/Gun")->getComponent<Marker>()->id, 1);
    EXPECT_EQ(scene.find("/Enemy/Gun")->tag, "Untagged");
    EXPECT_FLOAT_EQ(boss->getComponent<Probe>()->speed, 4.0f);
    // Overriding speed leaves the other fields of the same component as the prefab set them.
    EXPECT_EQ(boss->getComponent<Probe>()->label, "enemy");
    EXPECT_EQ(boss->tag, "Enemy");
    EXPECT_FLOAT_EQ(boss->transform().position().x, 5.0f);
    EXPECT_EQ(scene.find("/Boss/Gun")->getComponent<Marker>()->id, 9);
    EXPECT_EQ(scene.find("/Boss/Gun")->tag, "BigGun");
    EXPECT_NE(scene.find("/Boss/Hat"), nullptr);
    // The relative reference inside the prefab points into each instance.
    EXPECT_EQ(boss->getComponent<Probe>()->target.get(), scene.find("/Boss/Gun"));
    EXPECT_EQ(plain->getComponent<Probe>()->target.get(), scene.find("/Enemy/Gun"));
    std::vector<Marker*> markers;
    boss->getComponents(markers);
    // getComponents looks at the object itself and not at its children, so the Marker on Gun does
    // not count and only the one added by the level is found.
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_EQ(markers[0]->id, 2);
}

TEST_F(LevelLoaderTest, AnInstanceLeavesOutComponentsOfItsPrefabAndKeepsTheRestInOrder) {
    // The Probe stands between two Markers, so taking out the first Marker would also show a
    // mix-up of positions in the list.
    write("prefabs/button.json", R"({"format":1,"root":{
        "name":"Button",
        "components":[{"type":"Marker","fields":{"id":1}},{"type":"Probe","fields":{"speed":3}},{"type":"Marker","fields":{"id":4}}],
        "children":[{"name":"Label","components":[{"type":"Marker","fields":{"id":5}}]}]}})");
    write("levels/a.json", R"({"format":1,"objects":[
        {"prefab":"prefabs/button.json","name":"Full"},
        {"prefab":"prefabs/button.json","name":"Bare","removeComponents":[".:Marker","./Label:Marker"],
         "components":[{"type":"Marker","fields":{"id":2}}]}]})");
    sltest::TestScene scene;
    LoadError err;
    ASSERT_TRUE(LevelLoader::loadLevel(scene, "levels/a.json", err)) << err.text();
    // Returns the ids in component order, so the comparisons below check the order as well as
    // which Markers are left.
    const auto ids = [&](const char* path) {
        std::vector<Marker*> markers;
        scene.find(path)->getComponents(markers);
        std::vector<int> out;
        for (Marker* m : markers) out.push_back(m->id);
        return out;
    };
    EXPECT_EQ(ids("/Full"), (std::vector<int>{1, 4}));
    EXPECT_EQ(ids("/Full/Label"), (std::vector<int>{5}));
    // The first Marker goes; the second and the instance's own one stay, in that order.
    EXPECT_EQ(ids("/Bare"), (std::vector<int>{4, 2}));
    // The path in a removeComponents entry can reach a child, whose only Marker is gone here while
    // the child object itself stays.
    EXPECT_TRUE(ids("/Bare/Label").empty());
    ASSERT_NE(scene.find("/Bare")->getComponent<Probe>(), nullptr);
    EXPECT_FLOAT_EQ(scene.find("/Bare")->getComponent<Probe>()->speed, 3.0f);
}

TEST_F(LevelLoaderTest, TemplateCopiedTwiceGetsItsOwnInnerReferences) {
    write("levels/a.json", R"({"format":1,
        "objects":[{"name":"Spawner","components":[{"type":"Probe","fields":{"label":"spawner","target":"/#templates/Bullet"}}]}],
        "templates":[{"name":"Bullet","components":[{"type":"Probe","fields":{"label":"bullet","target":"./Trail","peer":"/Spawner:Probe"}}],
                      "children":[{"name":"Trail"}]}]})");
    sltest::TestScene scene;
    LoadError err;
    ASSERT_TRUE(LevelLoader::loadLevel(scene, "levels/a.json", err)) << err.text();
    EXPECT_EQ(scene.find("/Bullet"), nullptr); // templates are not level objects
    // A template cannot be found as "/Bullet"; the "/#templates/Bullet" reference held by the
    // spawner is the way to it.
    SceneObject* tpl = scene.find("/Spawner")->getComponent<Probe>()->target.get();
    ASSERT_NE(tpl, nullptr);
    EXPECT_FALSE(tpl->activeInHierarchy());
    // Loading creates the template with its probe but leaves it inactive, so its awake has not
    // run.
    EXPECT_EQ(Probe::trace, (std::vector<std::string>{"spawner:awake"}));

    SceneObject& a = scene.instantiate(*tpl);
    SceneObject& b = scene.instantiate(*tpl, glm::vec3(0, 0, 5), glm::quat(1, 0, 0, 0));
    Probe* pa = a.getComponent<Probe>();
    Probe* pb = b.getComponent<Probe>();
    EXPECT_TRUE(a.activeInHierarchy());
    // The first child is the copy's Trail. References to objects inside the template are
    // redirected into each copy, so neither copy points at the template's Trail or at the other's.
    EXPECT_EQ(pa->target.get(), &a.transform().child(0)->object());
    EXPECT_EQ(pb->target.get(), &b.transform().child(0)->object());
    EXPECT_EQ(pa->peer.get(), scene.find("/Spawner")->getComponent<Probe>()); // outside: kept
    // The first copy is "/Bullet" and the second "/Bullet[1]"; the template is not counted among
    // them.
    EXPECT_EQ(scene.find("/Bullet[1]"), &b);
    // No tick lies between the copies and this check, so awake has already run when instantiate
    // returns.
    EXPECT_EQ(Probe::trace, (std::vector<std::string>{"spawner:awake", "bullet:awake", "bullet:awake"}));
}

TEST_F(LevelLoaderTest, ControlsCallOperationsWithConstantOrEventArguments) {
    // The target "/Menu" names no component, and Marker, which comes first there, describes no
    // operations. The binding therefore has to find the component that offers the operation.
    write("levels/a.json", R"({"format":1,"objects":[
        {"name":"Menu","components":[{"type":"Marker"},{"type":"Probe","fields":{"label":"menu"}}]},
        {"name":"Button","components":[{"type":"Probe","fields":{"label":"button",
            "pressed":[{"target":"/Menu","op":"add","arg":3},{"target":"/Menu:Probe","op":"ping"}],
            "moved":[{"target":"/Menu","op":"setSpeed"},{"target":"/Menu","op":"add","arg":1}]}}]}]})");
    sltest::TestScene scene;
    LoadError err;
    ASSERT_TRUE(LevelLoader::loadLevel(scene, "levels/a.json", err)) << err.text();
    Probe* menu = scene.find("/Menu")->getComponent<Probe>();
    Probe* button = scene.find("/Button")->getComponent<Probe>();
    button->pressed.invoke();
    button->pressed.invoke();
    // Two invokes with the constant 3 add 6 to a count that started at 0.
    EXPECT_EQ(menu->count, 6);
    EXPECT_EQ(std::count(Probe::trace.begin(), Probe::trace.end(), "menu:ping"), 2);
    button->moved.invoke(0.25f);
    // The setSpeed binding has no "arg", so it receives the event's 0.25. The add binding has one,
    // so it receives 1 whatever the event passes, which takes the count from 6 to 7.
    EXPECT_FLOAT_EQ(menu->speed, 0.25f);
    EXPECT_EQ(menu->count, 7);
    // A binding whose target is gone reads as absent.
    scene.destroy(*scene.find("/Menu"));
    scene.tick(0.01f);
    // No check follows: the call only has to return without touching the destroyed menu.
    button->pressed.invoke();
}

TEST_F(LevelLoaderTest, DataPathsStayInsideTheDataFolder) {
    std::filesystem::create_directories(root / "..outside_ok"); // a name that starts with dots is fine
    // A link inside the folder that leads out of it. Comparing the path text alone would accept
    // "escape/x.json", so links have to be followed before deciding.
    std::filesystem::create_symlink("/tmp", root / "escape");
    struct Case {
        const char* path;
        bool ok;
    };
    // The place where a path ends up counts, not whether it contains "..":
    // "levels/../prefabs/x.json" stays inside, while "levels/../../x.json" climbs one step too
    // far. None of these files is written here, so a path may resolve without its file existing.
    for (Case c : {Case{"levels/a.json", true}, Case{"levels/../prefabs/x.json", true}, Case{"../x.json", false},
                   Case{"levels/../../x.json", false}, Case{"/etc/passwd", false}, Case{"", false},
                   Case{"escape/x.json", false}, Case{"..outside_ok/x.json", true}}) {
        std::filesystem::path out;
        std::string error;
        EXPECT_EQ(DataPaths::resolve(c.path, out, error), c.ok) << c.path << ": " << error;
    }
}

} // namespace
