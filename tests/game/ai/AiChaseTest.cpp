// The chase state's re-planning on a navigation mesh built in code.
#include "game/ai/AiAgent.h"
#include "tests/support/ServicedScene.h"
#include "game/ai/AiChasePlayer.h"

#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <vector>

using namespace game;

namespace {

TEST(AiChase, ReplansOncePerCheckOnlyForHorizontalMovesAndNotWhileThePathIsPartial) {
    sltest::ServicedScene scene;
    auto& nav = scene.system<sl::NavigationSystem>();
    nav.setCacheDirectory("");
    sl::NavMeshBuildInput in;
    in.addQuad(-10, -10, 10, 10, 0); // the mainland
    in.addQuad(14, -5, 20, 5, 0);    // an island beyond a 4 m gap
    nav.setBuildInput(in);
    sl::SceneObject& player = scene.createObject("Player");
    player.transform().setPosition({0, 0, 8});
    sl::SceneObject& e = scene.createObject("Enemy");
    e.transform().setPosition({0, 0, -8});
    sl::NavMeshAgent& a = e.addComponent<sl::NavMeshAgent>();
    a.speed = 1;
    AiAgent& agent = e.addComponent<AiAgent>(); // no gun or config: it idles, and the test drives the chase
    agent.player = &player;
    AiChasePlayer chase; // maxTime 1, maxDistance 1 (the defaults)

    struct Move {
        double at;
        glm::vec3 p;
    } moves[] = {{0.5, {0.5f, 0, 8}}, {1.5, {3, 0, 8}}, {2.5, {3, 2, 8}}, {3.5, {16, 0, 0}}, {5.5, {17, 0, 1}}};
    std::vector<double> changes;
    glm::vec3 last(1e9f);
    std::size_t next = 0;
    for (int frame = 0; frame < 60 * 7; ++frame) {
        scene.tick(1.0f / 60);
        if (next < std::size(moves) && scene.time().time() >= moves[next].at) player.transform().setPosition(moves[next++].p);
        chase.Update(agent);
        if (a.destination() != last) {
            changes.push_back(scene.time().time());
            last = a.destination();
        }
        ASSERT_TRUE(a.hasPath()) << "t=" << scene.time().time();
    }
    // the first frame plans; the half-metre move and the vertical one change nothing; the 3 m
    // move is picked up at the check after it; the island gives a partial path once, which the
    // later checks leave alone
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_NEAR(changes[0], 1.0 / 60, 1e-4);
    EXPECT_GT(changes[1], 1.5);
    EXPECT_LT(changes[1], 2.1);
    EXPECT_GT(changes[2], 3.5);
    EXPECT_LT(changes[2], 4.1);
    EXPECT_EQ(a.pathStatus(), sl::NavMeshPathStatus::Partial);
}

} // namespace
