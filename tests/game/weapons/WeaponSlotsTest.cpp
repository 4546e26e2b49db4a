/*
 * Plays the player's weapon slots in a live scene: equipping, switching, holstering for the car
 * and for swimming, removal, and shooting at the aim point. A test gives a command, lets simulated
 * time pass with seconds() because drawing and holstering take time, and then checks the slots,
 * the HUD texts and which gun is drawn. The guns land in slots 0 (right) and 2 (left), so the
 * indices checked are 0 and 2, not 0 and 1.
 */
#include "SlotsFixture.h"

using namespace game;

namespace {

TEST_F(SlotsFixture, EquipFillsTheRightThenTheLeftThenReplaces) {
    // Two different reserves, so the HUD shows which one a gun draws on: the rifle's text reads
    // 45, the pistol's 24.
    reload->Ammo7mm = 45;
    reload->Ammo9mm = 24;
    RaycastWeapon& rifle = gun("prefabs/rifle.json");
    weapons->Equip(&rifle);
    EXPECT_EQ(weapons->GetWeapon(0), &rifle);
    EXPECT_EQ(rifle.Gunposition, "Right");
    EXPECT_EQ(rifle.indexofWeapon, 0);
    EXPECT_EQ(rifle.transform().parent(), &weapons->weaponSlots[0]->transform());
    EXPECT_EQ(text[0]->text, "30");
    EXPECT_EQ(text[1]->text, "45");
    // Drawing: able to fire from 45 % of the 0.6 s draw on.
    seconds(0.2f);
    // 45 % of 0.6 s is 0.27 s: after 0.2 s the gun still counts as holstered, after 0.4 s it is
    // drawn.
    EXPECT_TRUE(weapons->isHolstered);
    seconds(0.2f);
    EXPECT_TRUE(drawn(rifle));
    EXPECT_FALSE(weapons->melee);

    RaycastWeapon& pistol = gun("prefabs/pistol.json");
    weapons->Equip(&pistol);
    EXPECT_EQ(weapons->GetWeapon(2), &pistol);
    EXPECT_EQ(pistol.Gunposition, "Left");
    EXPECT_EQ(text[3]->text, "12");
    EXPECT_EQ(text[4]->text, "24");
    EXPECT_FALSE(rifle.Active); // put away first
    // Long enough for both halves of the switch, putting the rifle away and drawing the pistol.
    seconds(1.5f);
    EXPECT_EQ(weapons->activeWeaponIndex, 2);
    EXPECT_TRUE(drawn(pistol));

    // Both full, the slot-2 gun drawn: the third gun replaces it.
    RaycastWeapon& smg = equip("prefabs/smg.json");
    EXPECT_EQ(weapons->GetWeapon(2), &smg);
    EXPECT_EQ(weapons->GetWeapon(0), &rifle);
    // The replaced pistol must not be left behind as a root object of the scene.
    EXPECT_EQ(scene.find("/Pistol"), nullptr);
    EXPECT_EQ(smg.indexofWeapon, 2);
    EXPECT_TRUE(drawn(smg));

    // The slot-0 gun drawn: the fourth replaces that one.
    weapons->changePrimaryweapon();
    seconds(1.5f);
    // Which slot gets replaced depends on the gun in hand, so the checks below mean nothing unless
    // the rifle is out.
    ASSERT_TRUE(drawn(rifle));
    RaycastWeapon& sniper = equip("prefabs/sniper.json");
    EXPECT_EQ(weapons->GetWeapon(0), &sniper);
    EXPECT_EQ(sniper.indexofWeapon, 0);
    EXPECT_EQ(weapons->GetWeapon(2), &smg);
    EXPECT_TRUE(drawn(sniper));
}

TEST_F(SlotsFixture, ASlotButtonPressedTwiceHolstersThenDraws) {
    RaycastWeapon& rifle = equip("prefabs/rifle.json");
    ASSERT_TRUE(drawn(rifle));
    weapons->changePrimaryweapon();
    seconds(1);
    EXPECT_FALSE(rifle.Active);
    EXPECT_TRUE(weapons->isHolstered);
    // The index stays on the holstered slot, which lets the second press draw the same gun again.
    EXPECT_EQ(weapons->activeWeaponIndex, 0);
    EXPECT_FALSE(weapons->melee); // holstered, not unarmed
    weapons->changePrimaryweapon();
    seconds(1);
    EXPECT_TRUE(drawn(rifle));
    weapons->changePrimarySecweapon(); // slot 2 never held a gun: nothing happens
    seconds(1);
    EXPECT_TRUE(drawn(rifle));
}

TEST_F(SlotsFixture, TheCarPutsTheDrawnGunAwayAndGivesItBack) {
    RaycastWeapon& rifle = equip("prefabs/rifle.json");
    RaycastWeapon& pistol = equip("prefabs/pistol.json");
    ASSERT_TRUE(drawn(pistol));
    weapons->CarWeaponEnter();
    seconds(1);
    EXPECT_TRUE(weapons->isHolstered);
    EXPECT_FALSE(pistol.Active);
    EXPECT_FALSE(rifle.Active);
    weapons->CarWeaponExit();
    seconds(1.5f);
    // The gun that was out on entering comes back, not simply the one in slot 0.
    EXPECT_TRUE(drawn(pistol));
    EXPECT_FALSE(rifle.Active);
    // With nothing drawn nothing changes.
    weapons->changePrimarySecweapon();
    seconds(1);
    ASSERT_TRUE(weapons->isHolstered);
    weapons->CarWeaponEnter();
    seconds(1);
    weapons->CarWeaponExit();
    seconds(1.5f);
    EXPECT_TRUE(weapons->isHolstered);
    EXPECT_FALSE(pistol.Active);
    EXPECT_FALSE(rifle.Active);
}

TEST_F(SlotsFixture, RemovingTheDrawnGunLeavesThePlayerUnarmed) {
    equip("prefabs/rifle.json");
    // The method's "slot1" is index 0, the right-hand slot. The reference equip() returns is not
    // kept, as the gun is about to go.
    weapons->DropWeaponslot1();
    seconds(0.1f);
    EXPECT_EQ(weapons->GetWeapon(0), nullptr);
    EXPECT_EQ(scene.find("/Player/RightSlot/Rifle"), nullptr);
    EXPECT_TRUE(weapons->melee);
    EXPECT_EQ(text[0]->text, "0");
    // The fire button now punches.
    button->OnPointerDown();
    // Root motion is the sign of the punch; Aim staying false shows that the press was not taken
    // as shooting.
    EXPECT_TRUE(body->applyRootMotion);
    EXPECT_FALSE(player->Aim);
    button->OnPointerUp();
}

TEST_F(SlotsFixture, StartingToSwimHolstersTheGun) {
    RaycastWeapon& rifle = equip("prefabs/rifle.json");
    // The test gives no holster command of its own: the player's swim call has to reach the
    // weapons.
    player->Swim();
    seconds(1);
    EXPECT_TRUE(weapons->isHolstered);
    EXPECT_FALSE(rifle.Active);
}

TEST_F(SlotsFixture, TheDrawnGunShootsAtTheCrosshairPoint) {
    RaycastWeapon& rifle = equip("prefabs/rifle.json");
    sl::SceneObject& eye = scene.createObject("Eye");
    eye.transform().setPosition({0, 2, -5});
    sl::Camera& eyeCam = eye.addComponent<sl::Camera>();
    // Disabled, the camera still supplies the position and direction of the aiming ray.
    eyeCam.setEnabled(false);
    aim->maincamera = &eyeCam;
    sl::SceneObject& wall = scene.createObject("Wall");
    // With a depth of 1 the wall's near face is at 30 - 0.5 = 29.5.
    wall.transform().setPosition({0, 2, 30});
    wall.addComponent<sl::BoxCollider>().size = {20, 20, 1};
    seconds(0.05f);
    EXPECT_NEAR(aim->transform().position().z, 29.5f, 1e-3); // where the camera's ray meets the wall
    // Half a turn about y makes the eye look along -z, away from the wall: -5 - 1000 = -1005.
    eye.transform().setRotation(sl::Transform::fromEuler({0, 180, 0}));
    seconds(0.05f);
    EXPECT_NEAR(aim->transform().position().z, -1005.0f, 1e-2); // nothing within 1500: 1000 ahead
    // The identity rotation faces the wall again, so the shot has a near aim point.
    eye.transform().setRotation(glm::quat(1, 0, 0, 0));
    seconds(0.05f);
    // Held for a single tick, the button costs one round: 30 becomes 29.
    button->buttonPressed = true;
    scene.tick(1.0f / 60);
    button->buttonPressed = false;
    EXPECT_EQ(rifle.ammoCount, 29);
    EXPECT_TRUE(button->fire);
    EXPECT_TRUE(player->Aim);
    ASSERT_EQ(rifle.bullets.size(), 1u);
    const glm::vec3 v = glm::normalize(rifle.bullets[0].initialVelocity);
    // The bullet has to fly from the muzzle to the aim point, not parallel to the camera's ray,
    // which starts elsewhere. A dot product above 0.9999 allows about 0.8 degrees of error.
    const glm::vec3 want = glm::normalize(aim->transform().position() - rifle.muzzlePosition());
    EXPECT_GT(glm::dot(v, want), 0.9999f);
}

} // namespace
