#include "SlotsFixture.h"

#include "game/flow/DestroyObject.h"

#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Log.h"

#include <vector>

using namespace game;

namespace {

std::vector<std::string> optionTexts(const sl::Dropdown& d) {
    std::vector<std::string> out;
    for (const auto& o : d.options()) out.push_back(o.text);
    return out;
}

TEST_F(SlotsFixture, AimingWithoutALensNarrowsTheViewTo40) {
    RaycastWeapon& rifle = equip("prefabs/rifle.json");
    ASSERT_EQ(rifle.ScopeCamer->fieldOfView, 8); // the iron sights' kind
    const glm::vec3 offset0 = fpsOffset->offset;
    ASSERT_FALSE(player->Fps);
    weapons->Scope();
    EXPECT_TRUE(weapons->scoped);
    EXPECT_TRUE(player->Fps); // third person switches to first person to aim
    EXPECT_EQ(weapons->ScopeValue, 40);
    EXPECT_FALSE(rifle.ScopeLens->activeSelf());
    EXPECT_EQ(aim->maincamera.get(), rifle.ScopeCamer.get()); // the aim ray leaves from the gun's scope
    EXPECT_FALSE(weapons->Crosshair->activeSelf());
    seconds(0.3f);
    EXPECT_EQ(fps->fieldOfView, 40);
    EXPECT_FALSE(dof->active);
    EXPECT_EQ(fpsOffset->offset, offset0);
    weapons->Scope();
    EXPECT_FALSE(weapons->scoped);
    EXPECT_FALSE(player->Fps); // and back
    EXPECT_EQ(fps->fieldOfView, 50);
    EXPECT_EQ(fpsOffset->offset, glm::vec3(0, 0.1f, 0.08f));
    EXPECT_EQ(aim->maincamera.get(), mainCam);
    EXPECT_TRUE(weapons->Crosshair->activeSelf());
}

TEST_F(SlotsFixture, AMagnifyingScopeShowsTheLensNarrowsTo30AndBlurs) {
    RaycastWeapon& rifle = equip("prefabs/rifle.json");
    options->AddScope("4Xscope", "");
    list->setValue(1); // the player picks it
    EXPECT_EQ(weapons->PrimScope, 1);
    EXPECT_EQ(weapons->PrimScopeType, 3);
    EXPECT_EQ(rifle.ScopeCamer->fieldOfView, rifle.view[3]);
    EXPECT_EQ(rifle.scopeoffset, rifle.CameraScopeOffset[3]);
    EXPECT_TRUE(rifle.Scopes[3]->activeSelf());
    EXPECT_FALSE(rifle.Scopes[0]->activeSelf());
    player->ChangeTpsFps(); // already in first person
    weapons->Scope();
    EXPECT_TRUE(rifle.ScopeLens->activeSelf());
    EXPECT_EQ(weapons->ScopeValue, 30);
    seconds(0.3f);
    EXPECT_EQ(fps->fieldOfView, 30);
    EXPECT_TRUE(dof->active);
    EXPECT_EQ(fpsOffset->offset, rifle.CameraScopeOffset[3]);
    weapons->Scope();
    EXPECT_TRUE(player->Fps); // stays in first person
    EXPECT_FALSE(dof->active);
    EXPECT_EQ(fps->fieldOfView, 50);

    // Ending within 0.25 s: the narrowing still comes and stays until the next aim ends.
    weapons->Scope();
    seconds(0.1f);
    weapons->Scope();
    EXPECT_EQ(fps->fieldOfView, 50);
    seconds(0.2f);
    EXPECT_EQ(fps->fieldOfView, 30);
    EXPECT_TRUE(dof->active);
}

TEST_F(SlotsFixture, ScopeOptionsAreAddedAndRemovedByName) {
    equip("prefabs/rifle.json");
    options->AddScope("4Xscope", "");
    options->AddScope("2Xscope", "");
    EXPECT_EQ(optionTexts(*list), (std::vector<std::string>{"NoScope", "4Xscope", "2Xscope"}));
    list->setValue(1);
    ASSERT_EQ(weapons->PrimScope, 1);
    options->RemoveScope("4Xscope", "");
    EXPECT_EQ(optionTexts(*list), (std::vector<std::string>{"NoScope", "2Xscope"}));
    EXPECT_EQ(weapons->PrimScope, 0);
    EXPECT_TRUE(chooser->prim);
    chooser->SelectScope(list->value()); // the current option: nothing to swallow
    EXPECT_FALSE(chooser->listUpdate);
    chooser->SelectScope(7); // beyond the list: clamped to where it is, nothing to swallow either
    EXPECT_FALSE(chooser->listUpdate);
}

TEST_F(SlotsFixture, BadScopeDataIsLoggedAndTheGunKeepsItsState) {
    RaycastWeapon& rifle = equip("prefabs/rifle.json");
    const float fov = rifle.ScopeCamer->fieldOfView;
    const glm::vec3 offset = rifle.scopeoffset;
    sl::Log::clearRecent();
    rifle.ScopeChange(7);
    EXPECT_EQ(rifle.ScopeCamer->fieldOfView, fov);
    EXPECT_EQ(rifle.scopeoffset, offset);
    rifle.view.resize(2); // a table too short for the kind
    rifle.ScopeChange(3);
    EXPECT_EQ(rifle.ScopeCamer->fieldOfView, fov);
    EXPECT_EQ(sl::Log::recent().size(), 2u);
    // Without a scope camera the scope button refuses, with a line, and nothing changes.
    rifle.ScopeCamer = nullptr;
    weapons->Scope();
    EXPECT_FALSE(weapons->scoped);
    EXPECT_FALSE(player->Fps);
    EXPECT_EQ(sl::Log::recent().size(), 3u);
}

struct ReloadCase {
    int magazine, reserve;
    bool byKey;
    int wantMagazine, wantReserve;
};

TEST_F(SlotsFixture, ReloadMovesCartridgesFromTheReserveAtTheEnd) {
    // 0/30 with 45 left: 30 and 15. 12/30 with 10, by R: 22 and 0. Empty and empty: nothing.
    for (ReloadCase c : {ReloadCase{0, 45, false, 30, 15}, ReloadCase{12, 10, true, 22, 0}, ReloadCase{0, 0, false, 0, 0}}) {
        SCOPED_TRACE(std::to_string(c.magazine) + "/30 with " + std::to_string(c.reserve));
        RaycastWeapon& rifle = equip("prefabs/rifle.json");
        rifle.ammoCount = c.magazine;
        reload->Ammo7mm = c.reserve;
        if (c.byKey) {
            sl::Input::setKey(sl::Key::R, true);
            sl::Input::beginFrame(1.0f / 60);
            scene.tick(1.0f / 60);
            sl::Input::setKey(sl::Key::R, false);
            sl::Input::beginFrame(1.0f / 60);
        }
        seconds(0.3f);
        if (c.reserve > 0) {
            EXPECT_TRUE(rig->getCurrentStateInfo(0).isName("Reload"));
            EXPECT_EQ(rifle.ammoCount, c.magazine); // nothing moves before the magazine is in
        } else {
            EXPECT_FALSE(rig->getCurrentStateInfo(0).isName("Reload"));
        }
        seconds(2.0f);
        EXPECT_EQ(rifle.ammoCount, c.wantMagazine);
        EXPECT_EQ(reload->Ammo7mm, c.wantReserve);
        EXPECT_TRUE(rifle.magazine->activeSelf());
        if (c.reserve > 0) {
            EXPECT_EQ(text[0]->text, std::to_string(c.wantMagazine));
            EXPECT_EQ(text[1]->text, std::to_string(c.wantReserve));
        } else {
            button->buttonPressed = true; // and the trigger only clicks
            seconds(0.2f);
            button->buttonPressed = false;
            EXPECT_TRUE(rifle.bullets.empty());
            EXPECT_EQ(rifle.ammoCount, 0);
        }
        weapons->DropWeaponslot1();
        seconds(0.1f);
    }
}

TEST_F(SlotsFixture, TheDroppedMagazineFallsAndIsGoneFiveSecondsLater) {
    RaycastWeapon& rifle = equip("prefabs/rifle.json");
    rifle.ammoCount = 0;
    reload->Ammo7mm = 90;
    // Scoped in when the reload starts: closed for it, opened again after.
    weapons->Scope();
    seconds(0.05f);
    EXPECT_FALSE(weapons->scoped);
    seconds(0.8f); // past "drop_magazine" (0.35 of the 2 s reload)
    std::vector<DestroyObject*> dropped;
    for (sl::SceneObject* r : scene.roots())
        if (r->getComponent<DestroyObject>()) dropped.push_back(r->getComponent<DestroyObject>());
    ASSERT_EQ(dropped.size(), 1u);
    sl::SceneObject& mag = dropped[0]->object();
    ASSERT_NE(mag.getComponent<sl::RigidBody>(), nullptr);
    const float y0 = mag.transform().position().y;
    seconds(1.0f);
    EXPECT_LT(mag.transform().position().y, y0 - 0.5f); // falling
    EXPECT_EQ(rifle.ammoCount, 30);
    EXPECT_TRUE(weapons->scoped);
    const sl::Handle<sl::SceneObject> h(&mag);
    seconds(2.5f);
    EXPECT_TRUE(h);
    seconds(1.5f);
    EXPECT_FALSE(h); // 5 s after it was dropped
}

} // namespace
