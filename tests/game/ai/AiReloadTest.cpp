// The enemy's reload keeps one magazine copy for the hand and a few spent ones, reused from
// reload to reload: they look and fall as fresh copies would, and vanish on time.
#include "game/ai/AiReload.h"
#include "tests/support/ServicedScene.h"
#include "game/weapons/RaycastWeapon.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

int countNamed(const sl::Scene& scene, const std::string& name) {
    int n = 0;
    std::vector<const sl::SceneObject*> open(scene.roots().begin(), scene.roots().end());
    while (!open.empty()) {
        const sl::SceneObject* o = open.back();
        open.pop_back();
        if (!o->destroyed() && o->name.find(name) != std::string::npos) ++n;
        for (const sl::Transform* c : o->transform().children()) open.push_back(&c->object());
    }
    return n;
}

TEST(AiReload, MagazineCopiesAreReusedAndSpentOnesVanishFiveSecondsAfterTheyFall) {
    sltest::ServicedScene scene;
    sl::SceneObject& enemy = scene.createObject("Enemy");
    sl::SceneObject& hand = scene.createObject("LeftHand", &enemy.transform());
    hand.transform().setPosition({0.3f, 1.2f, 0.2f});
    sl::SceneObject& gun = scene.createObject("Gun", &enemy.transform());
    gun.transform().setPosition({0, 1.4f, 0.5f});
    sl::SceneObject& mag = scene.createObject("Magazine", &gun.transform());
    mag.transform().setLocalPosition({0, -0.16f, 0.1f});
    mag.transform().setLocalScale({0.08f, 0.18f, 0.1f});
    RaycastWeapon& w = gun.addComponent<RaycastWeapon>();
    w.magazine = &mag;
    AiReload& r = enemy.addComponent<AiReload>();
    r.weapon = &w;
    r.leftHand = &hand;
    scene.tick(1.0f / 60);

    sl::SceneObject* firstHand = nullptr;
    for (int reload = 0; reload < 4; ++reload) {
        SCOPED_TRACE(reload);
        r.DetachMagazine();
        sl::SceneObject* inHand = r.magazineHand.get();
        ASSERT_TRUE(inHand);
        if (!firstHand) firstHand = inHand;
        EXPECT_EQ(inHand, firstHand); // the same copy every time
        EXPECT_TRUE(inHand->activeInHierarchy());
        EXPECT_FALSE(mag.activeSelf());
        EXPECT_EQ(inHand->transform().parent(), &hand.transform());
        EXPECT_LT(glm::distance(inHand->transform().position(), mag.transform().position()), 1e-4f);
        EXPECT_LT(glm::distance(inHand->transform().lossyScale(), mag.transform().lossyScale()), 1e-4f);
        r.DropMagazine();
        EXPECT_FALSE(inHand->activeSelf());
        r.RefillMagazine();
        r.AtttachMagazine();
        EXPECT_FALSE(r.magazineHand);
        EXPECT_TRUE(mag.activeSelf());
        for (int i = 0; i < 60 * 2; ++i) scene.tick(1.0f / 60); // a reload every 2 s
    }
    // Spent copies fell (each has a body and a box), at most three lie about at once, and none
    // is older than 5 s.
    EXPECT_EQ(countNamed(scene, "Magazine"), 1 + 1 + 3); // the gun's, the hand's, the spent ones
    int lying = 0;
    std::vector<const sl::SceneObject*> spent;
    for (const sl::SceneObject* o : scene.roots())
        if (o->name.find("Magazine") != std::string::npos && o->getComponent<sl::RigidBody>()) {
            EXPECT_TRUE(o->getComponent<sl::BoxCollider>());
            if (o->activeSelf()) ++lying;
        }
    EXPECT_EQ(lying, 2); // dropped 2 s and 4 s ago; the one from 6 s ago is gone
    for (int i = 0; i < 60 * 6; ++i) scene.tick(1.0f / 60);
    lying = 0;
    for (const sl::SceneObject* o : scene.roots())
        if (o->name.find("Magazine") != std::string::npos && o->activeSelf()) ++lying;
    EXPECT_EQ(lying, 0);
    // They go with the soldier.
    scene.destroy(enemy);
    scene.tick(1.0f / 60);
    EXPECT_EQ(countNamed(scene, "Magazine"), 0);
}

} // namespace
