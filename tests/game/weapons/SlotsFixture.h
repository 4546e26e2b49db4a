/*
 * Builds a scene with a player, cameras, HUD and weapon rig, and gives tests raw pointers to the
 * parts they drive or check. SetUp creates the objects, links them by hand and runs a few frames,
 * so a test body begins with a ticking scene and no gun. From there equip() loads a gun template,
 * hands it to the weapon manager and lets time pass, and seconds() moves the scene on after each
 * action. Time advances only through ticks, so a test must step it before it checks anything that
 * is delayed or animated.
 */
#pragma once

#include "game/GameComponents.h"
#include "tests/support/ServicedScene.h"
#include "game/core/GameLayers.h"
#include "game/player/Actionanim.h"
#include "game/player/Myplayer.h"
#include "game/weapons/ActiveWeapon.h"
#include "game/weapons/AmmoWidget.h"
#include "game/weapons/CrossHairTarget.h"
#include "game/weapons/MyButton.h"
#include "game/weapons/RaycastWeapon.h"
#include "game/weapons/ReloadWeapon.h"
#include "game/weapons/ScopeDropdown.h"
#include "game/weapons/ScopeSwitch.h"
#include "game/weapons/WeaponAnimationEvents.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Rig.h"
#include "engine/assets/EngineComponents.h"
#include "engine/assets/LevelLoader.h"
#include "engine/camera/CameraOffset.h"
#include "engine/camera/FirstPersonCamera.h"
#include "engine/camera/OrbitCamera.h"
#include "engine/camera/PanTilt.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/DepthOfField.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <string>

// The player's weapon side as the level wires it: the manager and the reserves on the player,
// the weapon rig (its controller, hand rig weight and event relay) below it, carry points, both
// cameras, the fire button, the ammunition counters, the scope chooser and the main camera.
// Guns come from the gun templates.
struct SlotsFixture : ::testing::Test {
    // Owns every object the pointers below refer to. They stay usable only while the object exists
    // in this scene, and each test gets a fresh fixture and so a fresh scene.
    sltest::ServicedScene scene;
    game::Myplayer* player = nullptr;
    game::Actionanim* action = nullptr;
    game::ActiveWeapon* weapons = nullptr;
    game::ReloadWeapon* reload = nullptr;
    game::MyButton* button = nullptr;
    game::AmmoWidget* counters = nullptr;
    game::ScopeSwitch* chooser = nullptr;
    game::ScopeDropdown* options = nullptr;
    game::CrossHairTarget* aim = nullptr;
    sl::Dropdown* list = nullptr;
    sl::Animator* rig = nullptr;
    sl::Animator* body = nullptr;
    sl::Rig* hands = nullptr;
    sl::Camera* mainCam = nullptr;
    sl::FirstPersonCamera* fps = nullptr;
    sl::OrbitCamera* tps = nullptr;
    sl::CameraOffset* fpsOffset = nullptr;
    sl::DepthOfField* dof = nullptr;
    // In the order of the names in SetUp: 0 and 1 are the first slot's magazine and reserve
    // counts, which the reload tests read.
    sl::Text* text[5] = {};

    void SetUp() override {
        // Runs for every test, so registering again must be harmless. It has to come before gun(),
        // which builds components from the type names in a template.
        sl::EngineComponents::registerAll();
        game::GameComponents::registerAll();
        game::GameLayers::install();
        scene.system<sl::PhysicsWorld>();
        scene.beginBatch();
        sl::SceneObject& cam = scene.createObject("Main Camera");
        cam.tag = "MainCamera";
        mainCam = &cam.addComponent<sl::Camera>();
        button = &scene.createObject("FireButton").addComponent<game::MyButton>();
        sl::SceneObject& hud = scene.createObject("HUD");
        counters = &hud.addComponent<game::AmmoWidget>();
        const char* names[5] = {"Ammo1", "Total1", "Ammo2", "Ammo3", "Total2"};
        for (int i = 0; i < 5; ++i) text[i] = &scene.createObject(names[i], &hud.transform()).addComponent<sl::Text>();
        counters->ammoText1 = text[0];
        counters->TotalAmmo1 = text[1];
        counters->ammoText2 = text[2];
        counters->ammoText3 = text[3];
        counters->TotalAmmo2 = text[4];
        sl::SceneObject& chooserObject = scene.createObject("ScopeChooser", &hud.transform());
        list = &chooserObject.addComponent<sl::Dropdown>();
        chooser = &chooserObject.addComponent<game::ScopeSwitch>();
        chooser->ScopeList = list;
        options = &chooserObject.addComponent<game::ScopeDropdown>();
        options->scope = chooser;
        sl::SceneObject& post = scene.createObject("PostProcess");
        dof = &post.addComponent<sl::DepthOfField>();

        sl::SceneObject& p = scene.createObject("Player");
        body = &p.addComponent<sl::Animator>();
        body->controller = "anim/player.json";
        player = &p.addComponent<game::Myplayer>();
        player->setEnabled(false); // its flags and camera switch are what the weapons use
        action = &p.addComponent<game::Actionanim>();
        action->setEnabled(false);
        action->anim = body;
        sl::SceneObject& fpsObject = scene.createObject("FpsCam", &p.transform());
        fps = &fpsObject.addComponent<sl::FirstPersonCamera>();
        // The scope tests expect exactly this value back when aiming ends; it differs from the 40
        // and 30 that aiming sets, so a view that failed to change would show.
        fps->fieldOfView = 50;
        fpsObject.addComponent<sl::PanTilt>();
        fpsOffset = &fpsObject.addComponent<sl::CameraOffset>();
        tps = &scene.createObject("TpsCam", &p.transform()).addComponent<sl::OrbitCamera>();
        player->vcamFps = fps;
        player->vcamTps = tps;
        sl::SceneObject& rigObject = scene.createObject("WeaponRig", &p.transform());
        rig = &rigObject.addComponent<sl::Animator>();
        rig->controller = "anim/weapon_rig.json";
        hands = &rigObject.addComponent<sl::Rig>();
        hands->weight = 0;
        auto& events = rigObject.addComponent<game::WeaponAnimationEvents>();
        sl::SceneObject& target = scene.createObject("CrossHairTarget");
        aim = &target.addComponent<game::CrossHairTarget>();
        aim->maincamera = mainCam;
        aim->layerMask = sl::LayerMask::of(0);

        // The manager and the reserves point at each other, so both are created before either is
        // wired.
        weapons = &p.addComponent<game::ActiveWeapon>();
        reload = &p.addComponent<game::ReloadWeapon>();
        weapons->rigController = rig;
        weapons->handIK = hands;
        // The position in the list is the slot's index: RightSlot is 0, BackSlot 1 and LeftSlot 2.
        // Reordering the names moves the carry points.
        for (const char* n : {"RightSlot", "BackSlot", "LeftSlot"})
            weapons->weaponSlots.emplace_back(&scene.createObject(n, &p.transform()));
        weapons->crossHairTarget = &target;
        weapons->crossHair = aim;
        weapons->button1 = button;
        weapons->playerCamera = tps;
        weapons->playerFPSCamera = fps;
        weapons->widget = counters;
        weapons->ammoWidget = counters;
        weapons->Ammo = reload;
        weapons->scopechange = chooser;
        // Must be the camera given to the aim ray above, since the tests expect the ray to return
        // to it after scoping.
        weapons->maincam = mainCam;
        weapons->Camoffset = fpsOffset;
        weapons->postprocessor = &post;
        weapons->noneSprite = "none";
        // Each handle gets an object of its own, although all share one name, so that hiding the
        // crosshair leaves the other parts as they are. The loop needs all the members to have the
        // same handle type.
        for (auto* h : {&weapons->Crosshair, &weapons->scopeUI, &weapons->scopetypesUI, &weapons->reloadUi,
                        &weapons->NoneScopeui, &weapons->FPSTPSButton, &weapons->Mapsprite})
            *h = &scene.createObject("HudPart", &hud.transform());
        reload->rigControlleer = rig;
        reload->animationEvents = &events;
        reload->activeWeapon = weapons;
        reload->ammoWidget = counters;
        reload->leftHand = &scene.createObject("LeftHand", &p.transform());
        scene.endBatch();
        // Three frames at the default step, run after the batch has closed and all links are set.
        seconds(0.05f);
    }

    // Ticks the nearest whole number of frames. Adding one half before the cast keeps a quotient
    // just under a whole number from losing a frame: 0.3 s at 1/60 gives 18 even if the division
    // yields 17.99. Less than half a frame ticks nothing.
    void seconds(float s, float dt = 1.0f / 60) {
        for (int i = 0; i < int(s / dt + 0.5f); ++i) scene.tick(dt);
    }
    // Loads a gun without equipping it. The template must load and its object must carry a
    // RaycastWeapon, because the result is returned by reference; a failed load is reported with
    // the loader's own text.
    game::RaycastWeapon& gun(const char* prefab) {
        sl::LoadError err;
        sl::SceneObject* g = sl::LevelLoader::loadPrefab(scene, prefab, nullptr, err);
        EXPECT_NE(g, nullptr) << err.text();
        return *g->getComponent<game::RaycastWeapon>();
    }
    // The default settle time is 90 frames, meant to outlast the draw. Pass a shorter one to look
    // at a gun while it is still being equipped; 0 returns before any tick.
    game::RaycastWeapon& equip(const char* prefab, float settle = 1.5f) {
        game::RaycastWeapon& g = gun(prefab);
        weapons->Equip(&g);
        seconds(settle);
        return g;
    }
    // A gun is drawn: the manager fires it.
    bool drawn(const game::RaycastWeapon& g) const { return g.Active && !weapons->isHolstered; }
};
