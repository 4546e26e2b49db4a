/*
 * Drives small scenes by hand, one tick at a time, and checks when hooks, routines, delayed calls
 * and destruction take effect. Most tests build objects, advance the clock with tick, and then
 * compare what was recorded with the expected order or count. Tracer writes its hooks to a global
 * list that the fixture clears before each test, while the routine tests keep their records in
 * their own behaviours. Copying of templates, lookups by path, layer masks and transform
 * arithmetic are checked directly, mostly without the clock.
 */
#include "engine/scene/Behaviour.h"
#include "tests/support/TestScene.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/EventList.h"
#include "engine/scene/HookGuard.h"
#include "engine/scene/Log.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace sl;

namespace {

// Shared by every Tracer in every scene, so entries appear in the order the hooks ran across
// objects. Entries read "label:hook".
std::vector<std::string> gTrace;

// Records its hooks under its label, and carries one field of each kind that a template copy has
// to handle: a plain value, an object reference, a behaviour reference and an event list.
class Tracer : public Behaviour {
    SL_COMPONENT(Tracer)
public:
    std::string label = "t";
    Handle<SceneObject> target;
    Handle<Tracer> peer;
    float speed = 1;
    EventList<int> changed;
    // The names given here are what other code uses: a template copy pairs fields by them, and
    // event bindings, callOperation and invoke by name find "bump" and "reset" through them.
    void describe(Describer& d) override {
        d.field("label", label);
        d.field("target", target);
        d.field("peer", peer);
        d.field("speed", speed);
        d.field("changed", changed);
        d.op("bump", [this](int v) { speed += float(v); });
        d.op("reset", [this] { speed = 0; });
    }
    // Uses the label as it stands at that moment, so a Tracer added outside a batch records
    // "t:created" even if it is renamed on the next line.
    void awake() override { gTrace.push_back(label + ":created"); }
    void start() override { gTrace.push_back(label + ":start"); }
    void update() override { gTrace.push_back(label + ":update"); }
    void physicsStep() override { gTrace.push_back(label + ":step"); }
    void lateUpdate() override { gTrace.push_back(label + ":late"); }
    void onDestroy() override { gTrace.push_back(label + ":destroyed"); }
};

struct Fixture : ::testing::Test {
    void SetUp() override {
        gTrace.clear();
        // With this step a tick of 0.02 s holds exactly one physics step, which the exact traces
        // below count on.
        scene.time().setFixedDeltaTime(0.02f);
        ComponentRegistry::add<Tracer>();
    }
    sltest::TestScene scene;
    // Adds the Tracer inside a batch, which holds back awake until endBatch. The label is set by
    // then, so the trace reads "a:created" and not "t:created".
    Tracer& make(const std::string& name, Transform* parent = nullptr) {
        SceneObject& o = scene.createObject(name, parent);
        scene.beginBatch();
        Tracer& t = o.addComponent<Tracer>();
        t.label = name;
        scene.endBatch();
        return t;
    }
    int count(const std::string& s) { return int(std::count(gTrace.begin(), gTrace.end(), s)); }
};

TEST_F(Fixture, FixedStepsPerFrameFollowTheFrameTime) {
    struct Case {
        float dt;
        int frames;
        int steps;
    };
    // 1/60 for 60 frames is 1 s = 50 steps; 1/30 for 30 frames = 50; 0.25 s frames are capped
    // at the maximum frame time (1/3 s), so 4 frames of 0.25 = 1 s = 50 steps.
    for (Case c : {Case{1.0f / 60, 60, 50}, Case{1.0f / 30, 30, 50}, Case{0.25f, 4, 50}}) {
        // A new scene for each case, so time left over from one frame rate cannot add a step to
        // the next case.
        sltest::TestScene s;
        gTrace.clear();
        SceneObject& o = s.createObject("a");
        o.addComponent<Tracer>().label = "a";
        for (int i = 0; i < c.frames; ++i) s.tick(c.dt);
        // Time left over in a frame has to carry into the next. At 0.25 s a frame holds 12.5
        // steps, and dropping the half each time would give 48 steps instead of 50.
        EXPECT_EQ(count("a:step"), c.steps) << "dt " << c.dt;
        EXPECT_EQ(count("a:update"), c.frames);
        EXPECT_EQ(count("a:late"), c.frames);
    }
}

TEST_F(Fixture, HookOrderWithinAFrame) {
    make("a");
    scene.tick(0.02f);
    scene.tick(0.02f);
    // Creation is traced by make, before any tick. The first tick then runs start ahead of the
    // first physics step, and the second tick repeats only step, update and late.
    std::vector<std::string> want = {"a:created", "a:start", "a:step", "a:update", "a:late",
                                     "a:step", "a:update", "a:late"};
    EXPECT_EQ(gTrace, want);
}

TEST_F(Fixture, BehaviourAddedDuringAFrameStartsBeforeItsFirstUpdate) {
    struct Spawner : Behaviour {
        SL_COMPONENT(Spawner)
        bool done = false;
        void update() override {
            // Without this flag each tick would spawn another object, and the counts below would
            // no longer describe a single one.
            if (done) return;
            done = true;
            // No batch here, so awake runs inside addComponent, before the label is assigned. That
            // is why the test looks for "t:created" but for "late:" in the later hooks.
            scene().createObject("late").addComponent<Tracer>().label = "late";
        }
    };
    scene.createObject("s").addComponent<Spawner>();
    scene.tick(1.0f / 60);
    // created at once, not yet started or updated in the frame it was added
    EXPECT_EQ(count("t:created"), 1);
    EXPECT_EQ(count("late:update"), 0);
    scene.tick(1.0f / 60);
    // Positions in the trace stand for time, so the first start must come at a lower position than
    // the first update. Both are checked to exist before they are compared.
    auto s = std::find(gTrace.begin(), gTrace.end(), "late:start");
    auto u = std::find(gTrace.begin(), gTrace.end(), "late:update");
    ASSERT_NE(s, gTrace.end());
    ASSERT_NE(u, gTrace.end());
    EXPECT_LT(s, u);
}

TEST_F(Fixture, InactiveObjectsAndDisabledBehavioursGetNoHooks) {
    Tracer& a = make("a");
    Tracer& b = make("b");
    // Both are switched off after make has returned, so awake has already run for each and only
    // the later hooks are held back.
    a.object().setActive(false);
    b.setEnabled(false);
    scene.tick(0.02f);
    EXPECT_EQ(count("a:update"), 0);
    EXPECT_EQ(count("b:update"), 0);
    EXPECT_EQ(count("b:created"), 1); // created runs for a disabled behaviour on an active object
    EXPECT_EQ(count("a:created"), 1); // it was active when it was made
    a.object().setActive(true);
    scene.tick(0.02f);
    // The start that was held back while the object was inactive comes on the first tick after it
    // is active again, ahead of that tick's update.
    EXPECT_EQ(count("a:start"), 1);
    EXPECT_EQ(count("a:update"), 1);
}

TEST_F(Fixture, DestructionIsDeferredAndHandlesTurnAbsent) {
    Tracer& parent = make("p");
    Tracer& child = make("c", &parent.transform());
    // Handles, unlike the references above, can be asked whether their object still exists. The
    // references must not be used after the tick that frees the objects.
    Handle<SceneObject> hp(parent.object());
    Handle<Tracer> hc(child);
    scene.tick(0.02f);
    // Only marks the object. The tick below carries out the removal, so code that runs in between
    // can still use the parent and the child.
    scene.destroy(parent.object());
    EXPECT_TRUE(hp.alive()); // still there until the end of the frame
    EXPECT_TRUE(hc.alive());
    scene.tick(0.02f);
    EXPECT_FALSE(hp.alive());
    EXPECT_FALSE(hc.alive()); // children go with the parent
    EXPECT_EQ(count("c:destroyed"), 1);
    EXPECT_EQ(scene.find("/p"), nullptr);
}

TEST_F(Fixture, DelayedDestructionUsesScaledTime) {
    Tracer& a = make("a");
    Handle<Tracer> h(a);
    scene.destroy(a.object(), 0.5f);
    // 29 ticks of 1/60 s make about 0.483 s, just short of the 0.5 s delay.
    for (int i = 0; i < 29; ++i) scene.tick(1.0f / 60);
    EXPECT_TRUE(h.alive());
    scene.time().setTimeScale(0);
    // With the time scale at zero these 100 ticks add no game time, though they would cover more
    // than 1.6 s at normal speed.
    for (int i = 0; i < 100; ++i) scene.tick(1.0f / 60);
    EXPECT_TRUE(h.alive());
    scene.time().setTimeScale(1);
    // The first of these ticks reaches 0.5 s in theory, and the second leaves room for rounding in
    // the summed frame times.
    scene.tick(1.0f / 60);
    scene.tick(1.0f / 60);
    EXPECT_FALSE(h.alive());
}

TEST_F(Fixture, TemplateCopyRemapsInsideReferencesOnly) {
    Tracer& outside = make("outside");
    // Being under the template root keeps the object inactive, so its behaviours get no awake
    // until a copy of it is made in the live scene.
    SceneObject& tmpl = scene.createObject("Enemy", &scene.templateRoot().transform());
    SceneObject& gun = scene.createObject("Gun", &tmpl.transform());
    scene.beginBatch();
    Tracer& root = tmpl.addComponent<Tracer>();
    Tracer& g = gun.addComponent<Tracer>();
    root.label = "enemy";
    // Three kinds of reference are set up: down to a child, out to an object beyond the template,
    // and, from the gun, back up to the template's root. The first and last must point into the
    // copy, and the outside one must stay as it is.
    root.target = &gun;
    root.peer = &outside;
    g.label = "gun";
    g.target = &tmpl;
    g.speed = 7;
    // Binds the event to the gun's "bump" with a constant of 2. The target is inside the template,
    // so it must be remapped like the fields.
    EventListBase::Binding b;
    b.target.reset(&g);
    b.operation = "bump";
    b.constant = 2;
    root.changed.bindings.push_back(b);
    scene.endBatch();
    scene.tick(0.02f);
    EXPECT_EQ(count("enemy:created"), 0); // templates are inactive

    // Two copies show that each one refers to its own parts and not to those of its sibling.
    SceneObject& c1 = scene.instantiate(tmpl);
    SceneObject& c2 = scene.instantiate(tmpl);
    for (SceneObject* c : {&c1, &c2}) {
        auto* r = c->getComponent<Tracer>();
        auto* cg = c->transform().find("Gun")->object().getComponent<Tracer>();
        ASSERT_TRUE(r && cg);
        EXPECT_EQ(r->target.get(), &cg->object());
        EXPECT_EQ(r->peer.get(), &outside);
        EXPECT_EQ(cg->target.get(), c);
        EXPECT_EQ(cg->speed, 7);
        // The binding passes its constant 2 and not the 0 given here, so the copied gun goes from
        // 7 to 9.
        r->changed.invoke(0);
        EXPECT_EQ(cg->speed, 9); // binding remapped into the copy
    }
    // The template's own gun keeps its 7, which shows that neither copy's event reached back into
    // it.
    EXPECT_EQ(g.speed, 7);
    // No tick is needed for this: awake runs during instantiate. It records "enemy", so the copied
    // label is already in place when awake runs.
    EXPECT_EQ(count("enemy:created"), 2);
}

TEST_F(Fixture, TemplateCopyPairsFieldsByName) {
    // A behaviour that describes one field only in some states: pairing the original's fields
    // with the fresh copy's by position would pour "speed" into "label".
    class Optional : public Behaviour {
        SL_COMPONENT(Optional)
    public:
        bool armed = false;
        float power = 0;
        std::string label;
        float speed = 0;
        void describe(Describer& d) override {
            d.field("armed", armed);
            // The original, being armed, describes four fields, while a fresh copy starts with
            // armed false and describes three. After "armed" the positions no longer match, so
            // only the names can pair "label" and "speed" correctly.
            if (armed) d.field("power", power);
            d.field("label", label);
            d.field("speed", speed);
        }
    };
    ComponentRegistry::add<Optional>();
    SceneObject& tmpl = scene.createObject("T", &scene.templateRoot().transform());
    Optional& o = tmpl.addComponent<Optional>();
    o.armed = true;
    o.power = 3;
    o.label = "x";
    o.speed = 5;
    auto* copy = scene.instantiate(tmpl).getComponent<Optional>();
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->armed);
    EXPECT_EQ(copy->label, "x");
    EXPECT_EQ(copy->speed, 5);
}

TEST_F(Fixture, AThrowingHookDisablesOnlyItsBehaviourAndIsLoggedOnce) {
    // Fails in one chosen place: the text in "where" picks the hook, and the same text is the hook
    // name expected in the log line and the name of the object.
    struct Thrower : Behaviour {
        SL_COMPONENT(Thrower)
        std::string where; // the hook that throws
        int updates = 0;
        // Throws only after a wait, so the exception comes out when the scheduler resumes the
        // routine and not inside the start that launched it.
        Routine failLater() {
            co_await WaitForSeconds{0.05f};
            throw std::runtime_error("routine broke");
        }
        void awake() override {
            if (where == "created") throw std::runtime_error("created broke");
        }
        void start() override {
            if (where == "start") throw std::runtime_error("start broke");
            if (where == "routine") startRoutine(failLater());
            if (where == "delayed call") invoke([] { throw std::logic_error("delayed broke"); }, 0.05f);
        }
        void update() override {
            ++updates;
            // An int shows that the guard catches whatever is thrown, not just exceptions that
            // carry a message.
            if (where == "update") throw 42; // not even a std::exception
        }
        void lateUpdate() override {
            if (where == "after animation") throw std::runtime_error("late broke");
        }
    };
    std::vector<std::string> log;
    const int sink = Log::addSink([&](const std::string& l) { log.push_back(l); });
    // The fault count is shared beyond this scene, so it is set to zero for the exact count of six
    // below.
    HookGuard::resetFaults();
    Tracer& healthy = make("healthy");
    std::vector<Thrower*> throwers;
    for (const char* where : {"created", "start", "update", "after animation", "routine", "delayed call"}) {
        SceneObject& o = scene.createObject(where);
        // The batch delays awake until "where" is set. Otherwise the "created" case would run
        // awake with an empty string and never throw.
        scene.beginBatch();
        Thrower& t = o.addComponent<Thrower>();
        t.where = where;
        scene.endBatch();
        throwers.push_back(&t);
    }
    // Ten ticks make 0.2 s, well past the 0.05 s waits of the routine and the delayed call, and
    // leave many frames in which a behaviour that was not disabled would throw again.
    for (int i = 0; i < 10; ++i) scene.tick(0.02f);
    // Comes before the checks because the sink refers to the local log, and a failing ASSERT
    // returns from the test at once.
    Log::removeSink(sink);
    EXPECT_EQ(count("healthy:update"), 10);
    EXPECT_TRUE(healthy.enabled());
    // One fault for each of the six throwers, so none of them failed a second time.
    EXPECT_EQ(HookGuard::faults(), 6);
    ASSERT_EQ(log.size(), 6u);
    for (Thrower* t : throwers) {
        SCOPED_TRACE(t->where);
        EXPECT_FALSE(t->enabled());
        const std::string* line = nullptr;
        // A find from the end limited to position 0 is a test for a prefix, so the line must begin
        // with the hook, the type and the object's path.
        for (const auto& l : log)
            if (l.rfind(t->where + " of Thrower on /" + t->where + " threw", 0) == 0) line = &l;
        ASSERT_TRUE(line);
        EXPECT_NE(line->find("disabled"), std::string::npos) << *line;
    }
    // Index 2 is the "update" case in the list of names above.
    EXPECT_EQ(throwers[2]->updates, 1); // the update that threw was its last
    // This line comes first because awake threw while the objects were being made, before the
    // first tick.
    EXPECT_NE(log[0].find("created broke"), std::string::npos);
}

TEST_F(Fixture, RoutinesWaitScaledTimeAndStopWithTheirObject) {
    struct Waiter : Behaviour {
        SL_COMPONENT(Waiter)
        std::vector<float> marks;
        // Each mark holds the game time at which the routine got that far, so the marks show both
        // how far it ran and when.
        Routine run() {
            marks.push_back(scene().time().time());
            co_await WaitForSeconds{0.5f};
            marks.push_back(scene().time().time());
            co_await NextFrame{};
            marks.push_back(scene().time().time());
            co_await WaitForSeconds{10.0f};
            marks.push_back(-1);
        }
    };
    SceneObject& o = scene.createObject("w");
    Waiter& w = o.addComponent<Waiter>();
    scene.tick(0.1f);
    // Starting runs the routine up to its first wait at once, so the first mark is there before
    // the next tick, at 0.1 s.
    w.startRoutine(w.run());
    ASSERT_EQ(w.marks.size(), 1u);
    scene.time().setTimeScale(0);
    for (int i = 0; i < 20; ++i) scene.tick(0.1f);
    EXPECT_EQ(w.marks.size(), 1u); // frozen
    scene.time().setTimeScale(1);
    for (int i = 0; i < 5; ++i) scene.tick(0.1f);
    ASSERT_EQ(w.marks.size(), 2u);
    // The wait began at 0.1 s and lasts 0.5 s of game time. The 20 frozen ticks add nothing to it.
    EXPECT_NEAR(w.marks[1], 0.6f, 1e-4);
    scene.tick(0.1f);
    ASSERT_EQ(w.marks.size(), 3u);
    scene.destroy(o);
    scene.tick(0.1f);
    EXPECT_EQ(scene.routines().routineCount(), 0u);
    // These 20 s go past the 10 s wait, so a routine left in the scheduler would resume and write
    // to the destroyed behaviour.
    for (int i = 0; i < 200; ++i) scene.tick(0.1f); // would touch freed memory under asan
}

TEST_F(Fixture, RoutineWaitsForAnotherAndStopsOnDeactivation) {
    struct Chain : Behaviour {
        SL_COMPONENT(Chain)
        int stage = 0;
        Routine inner() {
            co_await WaitForSeconds{0.2f};
            stage = 1;
        }
        Routine outer() {
            // The inner routine runs on its own in the scheduler, and the outer one only waits on
            // its handle until it ends.
            RoutineHandle h = startRoutine(inner());
            co_await h;
            stage = 2;
            co_await WaitForSeconds{1.0f};
            stage = 3;
        }
    };
    SceneObject& o = scene.createObject("c");
    Chain& c = o.addComponent<Chain>();
    c.startRoutine(c.outer());
    // 0.3 s covers the inner wait of 0.2 s but not the 1 s wait that follows it, so the outer
    // routine stops at stage 2.
    for (int i = 0; i < 3; ++i) scene.tick(0.1f);
    EXPECT_EQ(c.stage, 2);
    // Switching off and on with no tick between shows that the routines end at the deactivation
    // itself, and that activation does not bring them back. The 2 s below would otherwise reach
    // stage 3.
    o.setActive(false);
    o.setActive(true);
    for (int i = 0; i < 20; ++i) scene.tick(0.1f);
    EXPECT_EQ(c.stage, 2); // stopped by the deactivation
}

TEST_F(Fixture, RoutinesTouchOnlyTheirOwnScenesSchedulerAcrossLevelSwaps) {
    // A level manager builds the next level before it frees the old one; routines waiting for
    // each other in either must see their own scene's routines only, and nothing may read a
    // freed scheduler (the sanitizer build runs this too).
    struct Waiter : Behaviour {
        SL_COMPONENT(Waiter)
        int stage = 0;
        Routine slow() {
            co_await WaitForSeconds{1.0f};
            stage = 1;
        }
        Routine instant() { co_return; }
        Routine awaitSlow() {
            co_await startRoutine(slow());
            stage = 2;
            co_await NextFrame{};
            stage = 3;
        }
    };
    // The levels follow each other in one runtime, on its one clock.
    Runtime runtime;
    // Builds a scene with one waiting routine. The instant routines started first use up ids, so
    // the same id in two scenes would mean different routines, and a lookup in the wrong scene
    // would show.
    auto level = [&runtime](std::unique_ptr<Scene>& s, Waiter*& w, int finishedFirst = 0) {
        s = std::make_unique<Scene>(runtime);
        w = &s->createObject("w").addComponent<Waiter>();
        for (int i = 0; i < finishedFirst; ++i) w->startRoutine(w->instant()); // ids differ by scene
        w->startRoutine(w->awaitSlow());
    };
    std::unique_ptr<Scene> a, b, c;
    Waiter *wa = nullptr, *wb = nullptr, *wc = nullptr;
    level(a, wa);
    level(b, wb, 3); // the newer scene; the older one keeps playing for a while
    // Half a second passes on the shared clock, so the 1 s wait in the older level is not over.
    for (int i = 0; i < 5; ++i) a->tick(0.1f);
    EXPECT_EQ(wa->stage, 0) << "the older level's routine waits for its own routine";
    a.reset(); // the old level goes while the new one has routines waiting
    for (int i = 0; i < 5; ++i) b->tick(0.1f); // one second of game time since both started
    // Stage 3 needs one more frame, so the routine stands at 2 in the very step that ended the one
    // it awaited.
    EXPECT_EQ(wb->stage, 2) << "its own routine has ended, and it went on in the same step";
    level(c, wc);
    b.reset();
    // 1.2 s covers the 1 s wait and the extra frame after it, with a tick to spare.
    for (int i = 0; i < 12; ++i) c->tick(0.1f);
    EXPECT_EQ(wc->stage, 3);
    EXPECT_EQ(c->routines().routineCount(), 0u);
    // A routine that awaits a finished routine, or one of another scene, goes on at once.
    level(b, wb);
    struct Peeker : Behaviour {
        SL_COMPONENT(Peeker)
        RoutineHandle foreign;
        bool passed = false;
        Routine peek() {
            co_await foreign;
            passed = true;
        }
    };
    Peeker& p = c->createObject("p").addComponent<Peeker>();
    // The handle comes from the other scene and its routine is still waiting, yet the await must
    // not hold up a routine of this scene.
    p.foreign = wb->startRoutine(wb->slow());
    p.startRoutine(p.peek());
    // True without a tick, so the await went straight through while the routine was being started.
    EXPECT_TRUE(p.passed);
    // The awaited routine's scene goes first, and the tick after it must work without that scene's
    // scheduler.
    b.reset();
    c->tick(0.1f);
}

TEST_F(Fixture, RoutineAndDelayedCallOrderFollowsTheirTimes) {
    // Waits end earliest first (ties in the order they began), then the delayed calls that are
    // due, earliest first, including one a routine made in this step.
    struct Clock : Behaviour {
        SL_COMPONENT(Clock)
        std::vector<std::string> log;
        Routine wait(float s, std::string name) {
            co_await WaitForSeconds{s};
            log.push_back(name);
            // A delay of zero makes the call due at 0.2 s, the time of the step now running, so it
            // runs in that step but after the call due at 0.15 s.
            if (name == "b") invoke([this] { log.push_back("from b"); }, 0);
        }
    };
    Clock& k = scene.createObject("k").addComponent<Clock>();
    k.startRoutine(k.wait(0.3f, "c"));
    k.startRoutine(k.wait(0.1f, "a"));
    k.startRoutine(k.wait(0.2f, "b"));
    k.startRoutine(k.wait(0.2f, "b2"));
    k.invoke([&] { k.log.push_back("call 0.25"); }, 0.25f);
    k.invoke([&] { k.log.push_back("call 0.15"); }, 0.15f);
    // The last argument is an id. Cancelling 7 removes this call alone, while the two calls made
    // without an id are found under 0.
    k.invoke([&] { k.log.push_back("cancelled"); }, 0.15f, 7);
    k.cancelInvoke(7);
    EXPECT_FALSE(k.isInvoking(7));
    EXPECT_TRUE(k.isInvoking(0));
    for (int i = 0; i < 4; ++i) scene.tick(0.1f);
    // At 0.1 s "a" ends. At 0.2 s "b" and "b2" end in the order they were started, followed by the
    // calls due at 0.15 and 0.2. At 0.3 s "c" ends, and the call due at 0.25 comes after it,
    // because waits go before calls within a step.
    const std::vector<std::string> want{"a", "b", "b2", "call 0.15", "from b", "c", "call 0.25"};
    EXPECT_EQ(k.log, want);
    EXPECT_EQ(scene.routines().routineCount(), 0u);
}

TEST_F(Fixture, DelayedCallsFreezeAtTimeScaleZeroAndDieWithTheOwner) {
    Tracer& a = make("a");
    // Names the operation listed in describe, which sets speed to 0, so speed turning 0 shows that
    // the call ran.
    a.invoke("reset", 0.3f);
    a.speed = 5;
    scene.time().setTimeScale(0);
    for (int i = 0; i < 50; ++i) scene.tick(0.1f);
    EXPECT_EQ(a.speed, 5);
    scene.time().setTimeScale(1);
    for (int i = 0; i < 3; ++i) scene.tick(0.1f);
    EXPECT_EQ(a.speed, 0);

    Tracer& b = make("b");
    int calls = 0;
    b.invoke([&] { ++calls; }, 0.2f);
    // The owner goes in the first tick, at 0.1 s, before the call is due at 0.2 s.
    scene.destroy(b.object());
    for (int i = 0; i < 5; ++i) scene.tick(0.1f);
    EXPECT_EQ(calls, 0);
}

TEST_F(Fixture, PathsAndLookups) {
    Tracer& a = make("A");
    // Two children share a name on purpose. The index in a path counts siblings of the same name
    // from 0, so the second is B[1] and B[2] does not exist.
    make("B", &a.transform());
    Tracer& b1 = make("B", &a.transform());
    b1.object().tag = "Enemy";
    EXPECT_EQ(scene.find("/A/B[1]"), &b1.object());
    EXPECT_EQ(scene.find("/A/B[2]"), nullptr);
    EXPECT_EQ(scene.find("/A/B[x]"), nullptr);
    // A path has to start with a slash; a bare name finds nothing even though a root object has
    // it.
    EXPECT_EQ(scene.find("A"), nullptr);
    EXPECT_EQ(scene.findWithTag("Enemy"), &b1.object());
    // The path leaves out the index, so it does not tell this object from its sibling of the same
    // name.
    EXPECT_EQ(b1.object().path(), "/A/B");
    // The searches down and up both begin with the object itself, which is why the count below is
    // three: A and its two children.
    EXPECT_EQ(a.object().getComponentInChildren<Tracer>(), &a);
    std::vector<Tracer*> all;
    a.object().getComponentsInChildren(all);
    EXPECT_EQ(all.size(), 3u);
    EXPECT_EQ(b1.object().getComponentInParent<Tracer>(), &b1);
    EXPECT_TRUE(a.callOperation("bump", Value(3)));
    // Speed starts at 1 and "bump" adds 3.
    EXPECT_EQ(a.speed, 4);
    EXPECT_FALSE(a.callOperation("nope"));
}

TEST_F(Fixture, LayerNamesBothWays) {
    Layers::setName(8, "Hitbox");
    EXPECT_EQ(Layers::nameToLayer("Hitbox"), 8);
    EXPECT_EQ(Layers::layerToName(8), "Hitbox");
    EXPECT_EQ(Layers::nameToLayer("missing"), -1);
    // Default is layer 0 and gives 0x1, Hitbox is layer 8 and gives 0x100. The unknown name adds
    // no bit, although its lookup returns -1.
    EXPECT_EQ(Layers::getMask({"Default", "Hitbox", "missing"}).bits, 0x101u);
}

TEST(TransformTest, PoseConversionsAndReparenting) {
    sltest::TestScene scene;
    SceneObject& p = scene.createObject("p");
    SceneObject& c = scene.createObject("c");
    p.transform().setPosition({1, 2, 3});
    p.transform().setEulerAngles({0, 90, 0});
    // positive yaw turns forward (+z) towards right (+x)
    EXPECT_TRUE(glm::all(glm::epsilonEqual(p.transform().forward(), glm::vec3(1, 0, 0), 1e-5f)));
    c.transform().setPosition({1, 2, 4});
    // True keeps the world pose and works out a new local one. The child is 1 along world +z from
    // the parent, whose right now points to world -z, so its local position is (-1, 0, 0).
    c.transform().setParent(&p.transform(), true);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(c.transform().position(), glm::vec3(1, 2, 4), 1e-5f)));
    EXPECT_TRUE(glm::all(glm::epsilonEqual(c.transform().localPosition(), glm::vec3(-1, 0, 0), 1e-5f)));
    // False keeps the local numbers instead, so without a parent the child lands at world (-1, 0,
    // 0).
    c.transform().setParent(nullptr, false);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(c.transform().position(), glm::vec3(-1, 0, 0), 1e-5f)));
    EXPECT_FALSE(p.transform().setParent(&p.transform()));
    // Euler angles round trip, and a positive pitch looks down
    for (glm::vec3 e : {glm::vec3(10, 20, 30), glm::vec3(350, 180, 5), glm::vec3(45, 300, 0)}) {
        // The angles are compared as plain numbers, so 350 and 300 must come back as such and not
        // as -10 and -60.
        glm::vec3 back = Transform::toEuler(Transform::fromEuler(e));
        EXPECT_TRUE(glm::all(glm::epsilonEqual(back, e, 1e-3f))) << back.x << " " << back.y << " " << back.z;
    }
    p.transform().setEulerAngles({30, 0, 0});
    EXPECT_LT(p.transform().forward().y, 0);
    p.transform().lookAt(p.transform().position() + glm::vec3(0, 0, -5));
    // A target straight behind on -z is a half turn of yaw.
    EXPECT_NEAR(p.transform().eulerAngles().y, 180, 1e-3);
    p.transform().setEulerAngles({0, 0, 0});
    p.transform().translate({0, 0, 2});
    EXPECT_NEAR(p.transform().position().z, 5, 1e-5);
    p.transform().setEulerAngles({0, 90, 0});
    // In its own space the move follows the yaw of 90 degrees, so one unit forward goes along
    // world +x and takes x from 1 to 2.
    p.transform().translate({0, 0, 1}, Space::Self);
    EXPECT_NEAR(p.transform().position().x, 2, 1e-5);
}

} // namespace
