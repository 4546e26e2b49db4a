/*
 * Drives the scene manager through immediate, deferred and asynchronous level loads and checks
 * which level is current after each. Small level files are written for every test, and a component
 * placed in some of them requests the next level from its own update. That component dies with its
 * level, so what it saw is kept in static lists that the tests read afterwards and the setup
 * clears. Failed loads must leave the running level in place and report the reason.
 */
#include "AssetsFixture.h"

#include "engine/assets/SceneManager.h"
#include "engine/scene/Scene.h"

using namespace sl;

namespace {

// Asks for a level load from inside a frame.
class Loader : public Behaviour {
    SL_COMPONENT(Loader)
public:
    // While this is empty, update does nothing.
    std::string level;
    bool async = false;
    // Shared with the test, so the operation can still be queried after the level that owns this
    // component is gone.
    std::shared_ptr<AsyncOperation> op;
    static inline std::vector<float> progress;
    // Static because the component is created from a level file and the test has no instance to
    // set it on beforehand.
    static inline bool holdActivation = false;
    // These names are the keys a level file uses under "fields" to set the two members.
    void describe(Describer& d) override {
        d.field("level", level);
        d.field("async", async);
    }
    // The immediate form asks for the level on every update, while the asynchronous form asks
    // once, keeps the operation and records its progress per frame, the frame of the request
    // included.
    void update() override {
        if (level.empty()) return;
        if (!async) {
            scene().runtime().scenes().loadScene(level);
            // Still the old level for the rest of this frame.
            trace.push_back(scene().runtime().scenes().currentName());
        } else if (!op) {
            // Guarded by !op: a further request each frame would replace the one in progress and
            // it would not finish.
            op = scene().runtime().scenes().loadSceneAsync(level);
            // Set in the same update as the request, before the load has had a frame in which to
            // finish and switch levels.
            op->allowSceneActivation = !holdActivation;
        }
        if (op) progress.push_back(op->progress());
    }
    static inline std::vector<std::string> trace;
};

// Prepares a build list and one file per level. The position in the list is the scene index:
// MainMenu 0, LevelSelection 1, One 2.
struct SceneManagerTest : AssetsFixture {
    void SetUp() override {
        AssetsFixture::SetUp();
        ComponentRegistry::add<Loader>();
        // Statics outlive a test, so without this reset the entries and the hold flag of one test
        // would show up in the next.
        Loader::progress.clear();
        Loader::trace.clear();
        Loader::holdActivation = false;
        write("build.json", R"({"format":1,"scenes":[
            {"name":"MainMenu","file":"levels/menu.json"},
            {"name":"LevelSelection","file":"levels/select.json"},
            {"name":"One","file":"levels/one.json"}]})");
        write("levels/menu.json", R"({"format":1,"objects":[{"name":"Menu","components":[{"type":"Probe","fields":{"label":"menu"}}]}]})");
        write("levels/select.json", R"({"format":1,"objects":[{"name":"Select"}]})");
        write("levels/one.json", R"({"format":1,"objects":[{"name":"Player","components":[{"type":"Probe","fields":{"label":"player"}}]}]})");
        // Left out of the build list and holding a component type that is not registered, so the
        // file is found but can't be built.
        write("levels/broken.json", R"({"format":1,"objects":[{"name":"X","components":[{"type":"Nope"}]}]})");
    }
};

TEST_F(SceneManagerTest, LoadsByIndexAndNameAndKeepsTheOldLevelOnFailure) {
    ASSERT_TRUE(runtime.scenes().loadScene(0));
    EXPECT_EQ(runtime.scenes().currentName(), "MainMenu");
    EXPECT_EQ(runtime.scenes().currentIndex(), 0);
    ASSERT_NE(runtime.scenes().currentScene()->find("/Menu"), nullptr);

    runtime.time().setTimeScale(0); // a frozen level (win, pause) must not freeze the next one
    ASSERT_TRUE(runtime.scenes().loadScene("One"));
    EXPECT_EQ(runtime.scenes().currentIndex(), 2);
    EXPECT_EQ(runtime.time().timeScale(), 1.0f);
    EXPECT_EQ(runtime.scenes().currentScene()->find("/Menu"), nullptr);
    // The old level's objects were destroyed before the new level's created hooks ran.
    EXPECT_EQ(Probe::trace, (std::vector<std::string>{"menu:awake", "menu:destroyed", "player:awake"}));

    // A level outside the build list is found in levels/ by name.
    EXPECT_TRUE(runtime.scenes().loadScene("select"));
    // The file select.json is also listed as LevelSelection with index 1, but asking by file name
    // bypasses the list, hence -1 and the name "select".
    EXPECT_EQ(runtime.scenes().currentIndex(), -1);

    // Two different failures: no such level, and a level that is found but refused. Either way
    // "select" must still be current with its objects alive.
    for (auto bad : {std::string("Nowhere"), std::string("broken")}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(runtime.scenes().loadScene(bad));
        EXPECT_EQ(runtime.scenes().currentName(), "select");
        ASSERT_NE(runtime.scenes().currentScene()->find("/Select"), nullptr);
        }
    // Describes the second name of the loop, "broken", whose component type is "Nope".
    EXPECT_NE(runtime.scenes().lastError().text().find("Nope"), std::string::npos);
    // The list has three entries, so index 7 names no level.
    EXPECT_FALSE(runtime.scenes().loadScene(7));
}

TEST_F(SceneManagerTest, LoadAskedForDuringAFrameTakesEffectAfterIt) {
    write("levels/go.json", R"({"format":1,"objects":[{"name":"L","components":[{"type":"Loader","fields":{"level":"One"}}]}]})");
    // Called between frames, so "go" is current at once; the request made by its Loader during the
    // tick has to wait for the end of that tick.
    ASSERT_TRUE(runtime.scenes().loadScene("go"));
    runtime.scenes().tick(1.0f / 60);
    // One entry, "go": the update ran once, and right after its request the old level was still
    // current.
    EXPECT_EQ(Loader::trace, (std::vector<std::string>{"go"}));
    EXPECT_EQ(runtime.scenes().currentName(), "One");
    EXPECT_NE(runtime.scenes().currentScene()->find("/Player"), nullptr);
}

TEST_F(SceneManagerTest, AsyncLoadReportsProgressOverFramesAndStopsAtNineTenthsUntilActivated) {
    write("levels/go.json", R"({"format":1,"objects":[{"name":"L","components":[{"type":"Loader","fields":{"level":"One","async":true}}]}]})");
    // Must be set before the tick in which Loader starts the load, because the flag is copied into
    // the operation there.
    Loader::holdActivation = true;
    ASSERT_TRUE(runtime.scenes().loadScene("go"));
    std::shared_ptr<AsyncOperation> op;
    for (int f = 0; f < 6; ++f) {
        runtime.scenes().tick(1.0f / 60);
        // The lookup is repeated after every tick and relies on "go" still being current, which
        // holds while activation is withheld.
        op = runtime.scenes().currentScene()->find("/L")->getComponent<Loader>()->op;
    }
    // Rising, then held at 0.9 while activation is not allowed.
    ASSERT_EQ(Loader::progress.size(), 6u);
    // The first value is recorded in the update that made the request, before any loading work.
    EXPECT_FLOAT_EQ(Loader::progress[0], 0.0f);
    for (std::size_t i = 1; i < Loader::progress.size(); ++i) EXPECT_GE(Loader::progress[i], Loader::progress[i - 1]);
    EXPECT_FLOAT_EQ(Loader::progress.back(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(runtime.scenes().currentName(), "go");

    op->allowSceneActivation = true;
    // One more tick is enough to switch, as the loading itself had finished and just the
    // permission was lacking.
    runtime.scenes().tick(1.0f / 60);
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(runtime.scenes().currentName(), "One");
    // The Loader's level is gone by now, yet op stays usable because the test shares ownership of
    // it.
    EXPECT_EQ(runtime.scenes().currentScene()->find("/L"), nullptr);
}

TEST_F(SceneManagerTest, AsyncLoadOfABrokenOrUnknownLevelEndsFailedAndKeepsPlaying) {
    ASSERT_TRUE(runtime.scenes().loadScene("One"));
    auto unknown = runtime.scenes().loadSceneAsync("Nowhere");
    // An unknown name fails within the call itself, without a tick, so a caller must be ready for
    // an operation that is already done.
    EXPECT_TRUE(unknown->isDone());
    EXPECT_TRUE(unknown->failed());
    auto broken = runtime.scenes().loadSceneAsync("broken");
    // A broken file shows its fault only as the load proceeds. The limit of 8 frames keeps a load
    // that does not end from hanging the test.
    for (int f = 0; f < 8 && !broken->isDone(); ++f) runtime.scenes().tick(1.0f / 60);
    EXPECT_TRUE(broken->isDone());
    EXPECT_TRUE(broken->failed());
    EXPECT_NE(broken->error().find("Nope"), std::string::npos);
    EXPECT_EQ(runtime.scenes().currentName(), "One");
    EXPECT_NE(runtime.scenes().currentScene()->find("/Player"), nullptr);
    // A later load supersedes one in progress.
    auto first = runtime.scenes().loadSceneAsync(0);
    // The immediate load wins, and the replaced operation ends as done and failed, so code waiting
    // on it is not left waiting.
    EXPECT_TRUE(runtime.scenes().loadScene(1));
    EXPECT_TRUE(first->isDone() && first->failed());
    EXPECT_EQ(runtime.scenes().currentName(), "LevelSelection");
}

} // namespace
