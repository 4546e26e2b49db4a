#include "game/player/Actionanim.h"
#include "tests/support/ServicedScene.h"
#include "game/player/Myplayer.h"
#include "game/player/TakedownTarget.h"

#include "engine/anim/Animator.h"
#include "engine/assets/EngineComponents.h"
#include "engine/scene/Scene.h"
#include "game/GameComponents.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace game;

namespace {

class StubTarget : public TakedownTarget {
    SL_COMPONENT(StubTarget)
public:
    int hits = 0;
    void Attacked() override { ++hits; }
};

constexpr float kDt = 1.0f / 60;

// The player's action behaviour on the shipped controller, without movement or physics: the
// fire button's calls (MeleAttack on press, stopMeleAttack on release) are made by hand.
struct ActionFixture : ::testing::Test {
    std::unique_ptr<sltest::ServicedScene> scene;
    Myplayer* player = nullptr;
    Actionanim* action = nullptr;
    sl::Animator* anim = nullptr;
    StubTarget* target = nullptr;

    void SetUp() override {
        sl::EngineComponents::registerAll();
        GameComponents::registerAll();
        scene.reset(); // a case's scene goes before the next one's behaviours publish themselves
        scene = std::make_unique<sltest::ServicedScene>();
        sl::SceneObject& p = scene->createObject("Player");
        anim = &p.addComponent<sl::Animator>();
        anim->controller = "anim/player.json";
        player = &p.addComponent<Myplayer>();
        player->setEnabled(false); // only its flags are wanted
        action = &p.addComponent<Actionanim>();
        action->playerPos = &p;
        sl::SceneObject& enemy = scene->createObject("Sentry");
        target = &enemy.addComponent<StubTarget>();
        sl::SceneObject& point = scene->createObject("AttackPoint", &enemy.transform());
        point.transform().setPosition({2, 0, 3});
        target->attackPoint = &point;
        tick();
    }
    void tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) scene->tick(kDt);
    }
    std::string state() const { return anim->getCurrentStateInfo(0).name; }
    // A sentry's takedown volume touches the player.
    void inReach() {
        action->StealthKill = true;
        action->enemy = target;
        action->AttackPoint = target->attackPoint;
    }
};

// A press and release at an enemy's back while the climb's last clip blends back to standing:
// the controller takes no transition during a blend, so the takedown's trigger outlives the
// release, the takedown plays and the player may walk again afterwards.
TEST_F(ActionFixture, ATakedownTappedAsAClimbEndsStillPlaysAndLetsThePlayerGo) {
    anim->play("FClimb", 0, 0.97f);
    for (int i = 0; i < 10 && !anim->isInTransition(0); ++i) tick();
    ASSERT_TRUE(anim->isInTransition(0)) << "the climb's clip blends back to Idle";
    inReach();
    action->MeleAttack();
    EXPECT_EQ(target->hits, 1);
    EXPECT_TRUE(player->DontMove);
    tick();
    action->stopMeleAttack();
    bool played = false;
    for (int i = 0; i < 3 * 60; ++i) {
        tick();
        played = played || state() == "Takedown";
    }
    EXPECT_TRUE(played);
    EXPECT_FALSE(player->DontMove);
    EXPECT_FALSE(anim->applyRootMotion);
    // The release after the takedown clears the trigger as before: nothing plays it again.
    action->stopMeleAttack();
    EXPECT_FALSE(anim->getBool("Stealth"));
}

// A punch's root motion ends with its clip's RootmotionOFF event; a punch that never plays or
// is cut short before that event ends it too, so the player does not slide with later clips.
TEST_F(ActionFixture, APunchsRootMotionEndsWhetherOrNotItsClipPlaysThrough) {
    struct Case {
        const char* what;
        bool tapDuringBlend; // released while the controller blends: the trigger never plays
        bool swimOff;        // the player falls into water as the punch starts
        bool reachesAttack;
    };
    const Case cases[] = {
        {"a punch played through (the event at 95 % of the clip)", false, false, true},
        {"a tap while Idle blends into Walk", true, false, false},
        {"a punch cut short by the water", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        if (c.tapDuringBlend) {
            anim->setBool("RUUNi", true);
            tick();
            ASSERT_TRUE(anim->isInTransition(0));
        }
        action->MeleAttack();
        EXPECT_TRUE(anim->applyRootMotion);
        tick();
        action->stopMeleAttack();
        EXPECT_EQ(state().rfind("Attack", 0) == 0, c.reachesAttack) << state();
        if (c.swimOff) {
            player->swimming = true;
            tick(30);
            EXPECT_EQ(state(), "Swimming");
        }
        tick(60);
        EXPECT_FALSE(anim->applyRootMotion);
    }
}

} // namespace
