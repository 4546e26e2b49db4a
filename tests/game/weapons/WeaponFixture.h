/*
 * Assembles a complete gun in a bare scene so that weapon tests can drive it one frame at a time.
 * SetUp registers the component types and creates the physics world and the fire button. A test
 * then calls makeGun before frame, frames or shots, which dereference `gun`, null until that
 * point. The pointers kept here refer to parts that live in the scene, and the fixture deletes
 * none of them.
 */
#pragma once

#include "game/GameComponents.h"
#include "tests/support/ServicedScene.h"
#include "game/core/GameLayers.h"
#include "game/weapons/Health.h"
#include "game/weapons/MyButton.h"
#include "game/weapons/RaycastWeapon.h"
#include "game/weapons/TracerFade.h"
#include "game/weapons/WeaponRecoil.h"
#include "game/weapons/WeaponSound.h"

#include "engine/assets/EngineComponents.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <vector>

// A gun at (0, 1, 0) with its muzzle half a metre ahead along +z, a flash, five impact emitters,
// a sound player and a recoil, in an empty world. Tests add walls and targets and then call
// frame(), which ticks the scene and drives the gun at `target` like its owner would.
struct WeaponFixture : ::testing::Test {
    sltest::ServicedScene scene;
    game::RaycastWeapon* gun = nullptr;
    game::WeaponRecoil* recoil = nullptr;
    game::WeaponSound* sound = nullptr;
    sl::AudioSource* audio = nullptr;
    sl::ParticleSystem* flash = nullptr;
    std::vector<sl::ParticleSystem*> impacts;
    sl::SceneObject* tracerTemplate = nullptr;
    game::MyButton* button = nullptr;
    glm::vec3 target{0, 1, 100};

    void SetUp() override {
        sl::EngineComponents::registerAll();
        game::GameComponents::registerAll(); // template copies make components by name
        scene.system<sl::PhysicsWorld>();
        // makeGun does not connect this button to the gun; it exists beforehand so that `setup`
        // can.
        button = &scene.createObject("FireButton").addComponent<game::MyButton>();
    }

    // Builds the gun; `setup` may change fields before the gun's creation hooks run.
    template <class F>
    game::RaycastWeapon& makeGun(bool enemy, F&& setup) {
        // The batch holds the creation hooks back until endBatch, so they see the fields assigned
        // below and whatever `setup` changed.
        scene.beginBatch();
        sl::SceneObject& g = scene.createObject("Gun");
        g.transform().setPosition({0, 1, 0});
        sl::SceneObject& muzzle = scene.createObject("Muzzle", &g.transform());
        muzzle.transform().setLocalPosition({0, 0, 0.5f});
        audio = &g.addComponent<sl::AudioSource>();
        sound = &g.addComponent<game::WeaponSound>();
        sound->audioSource = audio;
        sound->Firing = "shot";
        sound->trigger = "trigger_click";
        recoil = &g.addComponent<game::WeaponRecoil>();
        recoil->recoilpattern = {{0, 10}};
        flash = &scene.createObject("Flash", &muzzle.transform()).addComponent<sl::ParticleSystem>();
        // A second makeGun in one test would otherwise leave ten emitters here and hand them all
        // to the new gun.
        impacts.clear();
        for (int i = 0; i < 5; ++i)
            impacts.push_back(&scene.createObject("Impact" + std::to_string(i)).addComponent<sl::ParticleSystem>());
        // Parented to the template root, the template is no scene root itself, so tracers() does
        // not count it.
        tracerTemplate = &scene.createObject("Tracer", &scene.templateRoot().transform());
        tracerTemplate->addComponent<sl::TrailRenderer>();
        tracerTemplate->addComponent<game::TracerFade>();
        gun = &g.addComponent<game::RaycastWeapon>();
        gun->Aiweap = enemy;
        gun->sound = sound;
        gun->raycastorigin = &muzzle;
        gun->MuzzleFlash = {flash};
        for (auto* p : impacts) gun->Hiteffect.emplace_back(p);
        gun->tracereffect = tracerTemplate;
        gun->layerMask = sl::LayerMask::of(0);
        gun->WeaponName = "AK";
        gun->ammoCount = gun->clipSize = 30;
        // Runs after the defaults above, so a value set by the test wins.
        setup(*gun);
        scene.endBatch();
        return *gun;
    }
    game::RaycastWeapon& makeGun(bool enemy) {
        return makeGun(enemy, [](game::RaycastWeapon&) {});
    }

    // `size` holds full edge lengths: a box centred at z = 10 with depth 1 has its near face at z
    // = 9.5.
    sl::SceneObject& box(const char* name, glm::vec3 centre, glm::vec3 size, bool trigger = false) {
        sl::SceneObject& o = scene.createObject(name);
        o.transform().setPosition(centre);
        auto& c = o.addComponent<sl::BoxCollider>();
        c.size = size;
        c.isTrigger = trigger;
        return o;
    }

    // `target` is read anew on each call, so a test may move it between frames.
    void frame(float dt = 1.0f / 60) {
        scene.tick(dt);
        gun->UpdateWeapon(dt, target);
    }
    void frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) frame(dt);
    }
    // Rounds missing from the clip, not a running total: 30 - 27 gives 3, and a refill brings it
    // back to 0. A `setup` that lowers ammoCount alone makes it start above 0.
    int shots() const { return gun->clipSize - gun->ammoCount; }
    // Looks at root objects and not at their children, so a tracer parented to something else is
    // not counted.
    int tracers() {
        int n = 0;
        for (sl::SceneObject* r : scene.roots())
            if (r->getComponent<game::TracerFade>()) ++n;
        return n;
    }
};
