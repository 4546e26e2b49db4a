#include "PhysicsFixture.h"

using namespace sltest;

// A body moved by game code in the same frame as its collider stops being a trigger (getting
// out of a car): the rebuilt collider sits on the body where it was moved, not where it was.
TEST_F(PhysicsFixture, ColliderRebuiltInTheFrameItsBodyMovesStaysOnTheBody) {
    ground();
    SceneObject& p = scene->createObject("P");
    p.transform().setPosition({0, 3, 0});
    auto& body = p.addComponent<RigidBody>();
    body.isKinematic = true;
    auto& cap = p.addComponent<CapsuleCollider>();
    cap.center = {0, 1, 0};
    cap.height = 2;
    cap.isTrigger = true;
    frames(5);
    p.transform().setPosition({5, 0.5f, 2});
    cap.isTrigger = false;
    body.isKinematic = false;
    frames(60);
    const glm::vec3 at = p.transform().position();
    EXPECT_NEAR(at.x, 5.0f, 0.05f);
    EXPECT_NEAR(at.z, 2.0f, 0.05f);
    EXPECT_NEAR(at.y, 0.0f, 0.05f); // resting on the ground by its own capsule
    const Bounds b = cap.bounds();
    EXPECT_NEAR(b.min().y, 0.0f, 0.05f);
}
