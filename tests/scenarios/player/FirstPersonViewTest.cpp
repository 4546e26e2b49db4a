// The first-person view of the sandbox: the arms reach into the view (the right hand on the drawn
// gun's grip), the head is not drawn, the crosshair is on the HUD; in third person the hands stay
// on the drawn gun and the head is drawn again.
#include "../ScenarioRun.h"

#include <gtest/gtest.h>

using nlohmann::json;

TEST(FirstPersonView, ArmsReachIntoTheViewAndTheHeadIsHidden) {
    ScenarioRun::Options o;
    o.seconds = 2;
    o.every = 6;
    o.watches = {"/Player/FirstPersonArms:Rig.weight", "/Player/Hips/Spine/Chest/Neck/Head:BoneShape.enabled",
                 "/Player:Myplayer.Fps", "/HUD/Crosshair.active", "/Player/FpsCam/RightHandView.position",
                 "/Player/Hips/Spine/Chest/RightShoulder/RightUpperArm/RightLowerArm/RightHand.position",
                 "/Player/RightSlot/Rifle:RaycastWeapon.Active", "/Player/RightSlot/Rifle/Grip.position",
                 "/Player/Hips/Spine/Chest/RightShoulder/RightUpperArm/RightLowerArm/RightHand/RightPalm.position",
                 "/Player:SkinnedMeshRenderer.hiddenBones"};
    o.events = {json{{"at", 0.5}, {"call", "/Player:Myplayer.ChangeTpsFps"}, {"args", json::array()}},
                json{{"at", 1.5}, {"call", "/Player:Myplayer.ChangeTpsFps"}, {"args", json::array()}}};
    ScenarioRun r(o);
    ASSERT_EQ(r.exitCode(), 0) << r.errors();
    // The sandbox starts with the rifle drawn: the hands hold it in third person too.
    EXPECT_EQ(r.at(0.4, "/Player/FirstPersonArms:Rig.weight"), 1.0);
    EXPECT_EQ(r.at(0.4, "/Player/Hips/Spine/Chest/Neck/Head:BoneShape.enabled"), true);
    EXPECT_EQ(r.at(0.4, "/HUD/Crosshair.active"), true);
    EXPECT_EQ(r.at(1.0, "/Player:Myplayer.Fps"), true);
    EXPECT_EQ(r.at(1.0, "/Player/FirstPersonArms:Rig.weight"), 1.0);
    EXPECT_EQ(r.at(1.0, "/Player/Hips/Spine/Chest/Neck/Head:BoneShape.enabled"), false);
    // The skinned body folds its head and neck away (the view is not blocked from inside).
    EXPECT_EQ(r.at(0.4, "/Player:SkinnedMeshRenderer.hiddenBones"), json::array());
    EXPECT_EQ(r.at(1.0, "/Player:SkinnedMeshRenderer.hiddenBones"), json({"Head", "Neck"}));
    EXPECT_EQ(r.at(1.8, "/Player:SkinnedMeshRenderer.hiddenBones"), json::array());
    // The right hand is on its target in front of the camera.
    const json hand = r.at(1.2, "/Player/Hips/Spine/Chest/RightShoulder/RightUpperArm/RightLowerArm/RightHand.position");
    const json target = r.at(1.2, "/Player/FpsCam/RightHandView.position");
    ASSERT_TRUE(hand.is_array() && target.is_array());
    float d2 = 0;
    for (int i = 0; i < 3; ++i) d2 += (hand[i].get<float>() - target[i].get<float>()) * (hand[i].get<float>() - target[i].get<float>());
    EXPECT_LT(d2, 0.15f * 0.15f);
    // The sandbox's first gun is drawn then: the hand holds its grip.
    ASSERT_EQ(r.at(1.0, "/Player/RightSlot/Rifle:RaycastWeapon.Active"), true);
    const json grip = r.at(1.0, "/Player/RightSlot/Rifle/Grip.position");
    const json held = r.at(1.0, "/Player/Hips/Spine/Chest/RightShoulder/RightUpperArm/RightLowerArm/RightHand/RightPalm.position");
    float g2 = 0;
    for (int i = 0; i < 3; ++i) g2 += (grip[i].get<float>() - held[i].get<float>()) * (grip[i].get<float>() - held[i].get<float>());
    EXPECT_LT(g2, 0.03f * 0.03f);
    // Back in third person.
    EXPECT_EQ(r.at(1.8, "/Player/Hips/Spine/Chest/Neck/Head:BoneShape.enabled"), true);
}
