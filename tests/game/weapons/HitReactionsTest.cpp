// Car and melee hits on an enemy body, fracture pieces, weapon pickups and body sockets.
#include "game/ai/AiAgent.h"
#include "tests/support/ServicedScene.h"
#include "game/ai/AiRadgoll.h"
#include "game/ai/AiWeapons.h"
#include "game/ai/HitDetect.h"
#include "game/core/GameLayers.h"
#include "game/core/HumanoidRagdoll.h"
#include "game/player/RagdollHelper.h"
#include "game/weapons/ExplodeObj.h"
#include "game/weapons/Health.h"
#include "game/weapons/MeshSocket.h"
#include "game/weapons/MeshSockets.h"
#include "game/weapons/RaycastWeapon.h"
#include "game/weapons/WeaponPickup.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Humanoid.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace game;

namespace {

// These tests build bodies, colliders and triggers in a fresh scene, step it, and check what
// contacts and direct calls did to health, ragdoll state, parenting and object lifetime. The base
// fixture prepares the layers, the log and the component registry before a test creates objects,
// and the car fixture runs that set-up first, then adds a ground and a complete enemy. On that
// enemy the hit detector sits on a child body and is wired by hand to the health, agent and
// ragdoll helper of the parent. Events come from movement between ticks, so a test has to step
// frames after placing something before it checks the outcome.
struct Fixture : ::testing::Test {
    sltest::ServicedScene scene;
    void SetUp() override {
        GameLayers::install();
        // The recent log is shared by all scenes, so lines left by an earlier test would spoil the
        // exact count that logsWith() is used for.
        sl::Log::clearRecent();
        sl::ComponentRegistry::add<RaycastWeapon>(); // template copies make components by type name
    }
    void frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) scene.tick(dt);
    }
    int logsWith(const std::string& s) {
        return int(std::count_if(sl::Log::recent().begin(), sl::Log::recent().end(),
                                 [&](const std::string& l) { return l.find(s) != std::string::npos; }));
    }
};

// An enemy body enough for a car: a ragdolled humanoid, its health and ragdoll switches, and a
// standing capsule with the hit detector.
struct CarFixture : Fixture {
    Health* health = nullptr;
    HitDetect* detect = nullptr;
    RagdollHelper* helper = nullptr;
    AiAgent* agent = nullptr;
    sl::SceneObject* enemy = nullptr;
    void SetUp() override {
        Fixture::SetUp();
        sl::SceneObject& ground = scene.createObject("Ground");
        ground.transform().setPosition({0, -0.5f, 0});
        // One unit thick and centred at -0.5, so its top lies at y = 0, where the enemy stands.
        ground.addComponent<sl::BoxCollider>().size = {40, 1, 40};
        enemy = &scene.createObject("Enemy");
        // The batch stays open until the detector's three links are set, so the enemy is closed as
        // a whole and not half wired.
        scene.beginBatch();
        enemy->addComponent<sl::Humanoid>();
        enemy->addComponent<sl::Animator>();
        enemy->addComponent<HumanoidRagdoll>();
        health = &enemy->addComponent<Health>();
        health->Ai = true;
        agent = &enemy->addComponent<AiAgent>();
        enemy->addComponent<AiRadgoll>();
        helper = &enemy->addComponent<RagdollHelper>();
        sl::SceneObject& body = scene.createObject("Body", &enemy->transform());
        body.setLayer(GameLayers::Enemy);
        auto& cap = body.addComponent<sl::CapsuleCollider>();
        cap.radius = 0.4f;
        cap.height = 1.8f;
        cap.center = {0, 0.9f, 0};
        detect = &body.addComponent<HitDetect>();
        detect->agent = agent;
        detect->health = health;
        detect->radhelp = helper;
        scene.endBatch();
        frames(2);
    }
    // The front face starts at x = -3.25 and the capsule's near side is at -0.4, which leaves 2.85
    // to cover: 0.57 s at speed 5, 0.475 s at 6. Both fit well inside the 90 frames the first test
    // waits. Without gravity the car holds its height on the way.
    sl::SceneObject& driveCar(float speed) {
        sl::SceneObject& car = scene.createObject("Car");
        car.tag = "Car";
        car.transform().setPosition({-4, 0.9f, 0});
        car.addComponent<sl::BoxCollider>().size = {1.5f, 1.2f, 1.5f};
        auto& rb = car.addComponent<sl::RigidBody>();
        rb.mass = 1000;
        rb.useGravity = false;
        rb.setVelocity({speed, 0, 0});
        return car;
    }
};

TEST_F(CarFixture, ACarAtFiveDoesNothingAtSixItKnocksTheEnemyDownForFiveSeconds) {
    sl::SceneObject& slow = driveCar(5);
    frames(90);
    EXPECT_EQ(health->currentHealth, 100);
    EXPECT_EQ(helper->state, RagdollHelper::animated);

    // The slow car must go first, so that the damage below can only come from the second one.
    scene.destroy(slow);
    driveCar(6);
    frames(90);
    // About 34 is left. A second charge of 66 for the same contact would take it below zero, so
    // this also shows the hit counted once.
    EXPECT_NEAR(health->currentHealth, 100 - 66, 0.6f);
    EXPECT_EQ(helper->state, RagdollHelper::ragdolled);
    EXPECT_EQ(agent->currentState, Idle);
    // The hips stand for the whole ragdoll: a non-kinematic body means physics moves it, a
    // kinematic one that it has been taken back.
    auto* hips = enemy->getComponent<sl::Animator>()->getBoneTransform(sl::HumanBone::Hips);
    ASSERT_NE(hips, nullptr);
    EXPECT_FALSE(hips->object().getComponent<sl::RigidBody>()->isKinematic);
    frames(60 * 4); // 5.5 s after the hit
    EXPECT_NE(helper->state, RagdollHelper::ragdolled); // getting up
    EXPECT_TRUE(hips->object().getComponent<sl::RigidBody>()->isKinematic);
}

TEST_F(CarFixture, ADeadEnemyMarkedDiedStaysDownAndAMeleeBlowCostsTen) {
    agent->Died = true;
    driveCar(8);
    // 360 frames from the start of the drive, longer than the 330 after which the living enemy
    // above is no longer ragdolled.
    frames(60 * 6);
    EXPECT_EQ(helper->state, RagdollHelper::ragdolled);
    // a blow: a collider tagged "melee" entering the enemy's trigger
    sl::SceneObject& body = detect->object();
    // The trigger goes on the detector's own object, as that is where the blow has to be noticed.
    auto& zone = body.addComponent<sl::SphereCollider>();
    zone.isTrigger = true;
    zone.radius = 0.8f;
    zone.center = {0, 1, 0};
    // Read after the crash, because the car has already cost health and only the blow is measured
    // here.
    const float before = health->currentHealth;
    sl::SceneObject& fist = scene.createObject("Fist");
    fist.tag = "melee";
    // Outside the zone for two frames first, so that the move below is a real entry.
    fist.transform().setPosition({5, 1, 5});
    fist.addComponent<sl::SphereCollider>().radius = 0.2f;
    fist.addComponent<sl::RigidBody>().isKinematic = true;
    frames(2);
    fist.transform().setPosition(body.transform().position() + glm::vec3(0, 1, 0));
    frames(3);
    // Three frames inside the zone still cost 10 in all: the charge is for entering, not for
    // staying.
    EXPECT_EQ(health->currentHealth, before - 10);
}

TEST_F(Fixture, FourFracturePiecesFlyApartAndAreAllRemoved) {
    sl::SceneObject& prop = scene.createObject("Fractured");
    prop.transform().setPosition({0, 5, 0});
    auto& ex = prop.addComponent<ExplodeObj>();
    // Equal limits leave no spread in the force, so each run pushes alike.
    ex.minforce = ex.maxforce = 2000;
    ex.radius = 10;
    ex.DestroyDelay = 1;
    std::vector<sl::SceneObject*> pieces;
    for (int i = 0; i < 4; ++i) {
        sl::SceneObject& p = scene.createObject("Piece" + std::to_string(i), &prop.transform());
        p.transform().setLocalPosition({i % 2 ? 0.5f : -0.5f, 0, i / 2 ? 0.5f : -0.5f});
        p.addComponent<sl::BoxCollider>().size = glm::vec3(0.4f);
        if (i != 3) p.addComponent<sl::RigidBody>().useGravity = false; // the last has no body
        pieces.push_back(&p);
    }
    frames(1);
    // Handles are taken while the pieces exist, since the raw pointers can't be used once the
    // pieces are removed, while a handle can still be asked whether its object is alive.
    std::vector<sl::Handle<sl::SceneObject>> handles(pieces.begin(), pieces.end());
    ex.Explode();
    // Ten frames are about 0.17 s, well short of the one second delay, so the pieces can still be
    // read.
    frames(10);
    for (int i = 0; i < 3; ++i) {
        const glm::vec3 out = pieces[i]->transform().position() - prop.transform().position();
        const glm::vec3 v = pieces[i]->getComponent<sl::RigidBody>()->velocity();
        EXPECT_GT(glm::dot(v, out), 0.1f) << i; // pushed away from the centre
    }
    EXPECT_EQ(pieces[3]->transform().localPosition(), glm::vec3(0.5f, 0, 0.5f)); // not pushed
    // 70 frames since the explosion, about 1.17 s, which is past the delay. The piece without a
    // body must be gone too.
    frames(60);
    for (auto& h : handles) EXPECT_FALSE(h.alive());
}

TEST_F(Fixture, WalkingIntoAPickupTwiceGivesTwoNewGunsAndAnEmptyPickupSaysSo) {
    sl::SceneObject& tmpl = scene.createObject("Rifle");
    tmpl.transform().setPosition({0, 0.5f, 0});
    scene.beginBatch();
    auto& gun = tmpl.addComponent<RaycastWeapon>();
    gun.raycastorigin = &tmpl;
    gun.Aiweap = true;
    scene.endBatch();
    sl::SceneObject& zone = scene.createObject("Pickup");
    zone.transform().setPosition({0, 1, 0});
    zone.addComponent<sl::SphereCollider>().isTrigger = true;
    auto& pickup = zone.addComponent<WeaponPickup>();
    pickup.weaponTemplates = {&gun};
    sl::SceneObject& empty = scene.createObject("EmptyPickup");
    empty.addComponent<WeaponPickup>();
    // an unarmed enemy whose body has two colliders
    sl::SceneObject& e = scene.createObject("Enemy");
    e.transform().setPosition({6, 1, 0});
    auto& weapons = e.addComponent<AiWeapons>();
    // Both parts enter the zone on the same visit, which would hand out two guns if colliders were
    // counted instead of enemies.
    for (int i = 0; i < 2; ++i) {
        sl::SceneObject& part = scene.createObject("Part" + std::to_string(i), &e.transform());
        part.transform().setLocalPosition({0, 0.3f * float(i), 0});
        part.addComponent<sl::SphereCollider>().radius = 0.2f;
        part.addComponent<sl::RigidBody>().isKinematic = true;
    }
    frames(2);
    // Two frames have run and the message is there once, so it isn't repeated each frame.
    EXPECT_EQ(logsWith("WeaponPickup /EmptyPickup: no gun template"), 1);
    std::vector<RaycastWeapon*> got;
    // Stepping back out to x = 6 is needed for the next visit to count as a new entry. On the
    // second visit the enemy already carries a gun and is given another all the same.
    for (int visit = 0; visit < 2; ++visit) {
        e.transform().setPosition({0, 1, 0});
        frames(3);
        ASSERT_TRUE(weapons.HasWeapon()) << visit;
        got.push_back(weapons.currentWeapon.get());
        e.transform().setPosition({6, 1, 0});
        frames(3);
    }
    EXPECT_EQ(pickup.handedOut, 2); // one per walk-in, not one per collider
    EXPECT_NE(got[0], got[1]);
    EXPECT_NE(got[1], &gun);
    EXPECT_EQ(got[1]->transform().position(), tmpl.transform().position()); // left where the template is
    EXPECT_EQ(got[1]->transform().parent(), nullptr);
}

TEST_F(Fixture, TwoSpineSocketsTheLaterWinsAndAttachKeepsTheLocalPose) {
    sl::SceneObject& ch = scene.createObject("Soldier");
    scene.beginBatch();
    ch.addComponent<sl::Humanoid>();
    ch.addComponent<sl::Animator>();
    auto& sockets = ch.addComponent<MeshSockets>();
    MeshSocket* made[2];
    for (int i = 0; i < 2; ++i) {
        auto& s = scene.createObject("Socket" + std::to_string(i), &ch.transform()).addComponent<MeshSocket>();
        // Both sockets claim the same id on purpose. Their offsets differ, 0.1 and 0.2, but the
        // map can hold just one of them.
        s.socketId = MeshSockets::Spine;
        s.bone = "Chest";
        s.offset = {0, 0.1f * float(i + 1), 0};
        made[i] = &s;
    }
    scene.endBatch();
    frames(1);
    ASSERT_EQ(sockets.socketMap.count(MeshSockets::Spine), 1u);
    EXPECT_EQ(sockets.socketMap[MeshSockets::Spine].get(), made[1]);
    ASSERT_TRUE(made[1]->attachPoint);
    EXPECT_EQ(made[1]->attachPoint->name, "socketSpine");
    EXPECT_EQ(made[1]->attachPoint->transform().parent()->object().name, "Chest");
    sl::SceneObject& rifle = scene.createObject("Rifle");
    rifle.transform().setPosition({0.2f, 0.1f, 0.3f});
    sockets.Attach(rifle.transform(), MeshSockets::Spine);
    EXPECT_EQ(rifle.transform().parent(), &made[1]->attachPoint->transform());
    // The rifle had no parent, so its world position was also its local one. Attach keeps those
    // numbers and reads them relative to the socket, so the rifle follows the chest from there.
    EXPECT_EQ(rifle.transform().localPosition(), glm::vec3(0.2f, 0.1f, 0.3f));
    sl::SceneObject& other = scene.createObject("Pistol");
    sockets.Attach(other.transform(), MeshSockets::RightHand); // no such socket: nothing
    EXPECT_EQ(other.transform().parent(), nullptr);
}

} // namespace
