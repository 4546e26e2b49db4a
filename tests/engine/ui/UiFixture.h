/*
 * Test scaffolding that feeds simulated pointers to a UI canvas and notes what its elements
 * receive. Input is set first, then a scene tick lets it take effect, and recorders append to one
 * log that tests compare as a whole. That log and the input state are global, so each SetUp clears
 * both before building the canvas.
 */
#pragma once

#include "engine/input/Input.h"
#include "tests/support/TestScene.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace uitest {

// Records the pointer hooks it receives as "name:hook".
inline std::vector<std::string> gEvents;

class Recorder : public sl::Behaviour {
    SL_COMPONENT(Recorder)
public:
    void onPointerDown(const sl::PointerEvent& e) override { log("down", e); }
    void onPointerUp(const sl::PointerEvent& e) override { log("up", e); }
    void onPointerClick(const sl::PointerEvent& e) override { log("click", e); }
    void onBeginDrag(const sl::PointerEvent& e) override { log("begin", e); }
    void onDrag(const sl::PointerEvent& e) override { log("drag", e); }
    void onEndDrag(const sl::PointerEvent& e) override { log("end", e); }
    sl::PointerEvent last;

private:
    void log(const char* what, const sl::PointerEvent& e) {
        // Holds the newest event of whichever hook ran last, so a test can still read its
        // position, delta or pointerId afterwards.
        last = e;
        gEvents.push_back(object().name + ":" + what);
    }
};

struct UiFixture : ::testing::Test {
    void SetUp() override {
        sl::Input::reset();
        gEvents.clear();
        canvasObj = &scene.createObject("Canvas");
        canvas = &canvasObj->addComponent<sl::Canvas>();
        canvasObj->addComponent<sl::RectTransform>();
    }
    void TearDown() override { sl::Input::reset(); }

    // An element pinned at the canvas's bottom-left corner: rect (x, y, w, h) in canvas units.
    sl::RectTransform& element(const std::string& name, glm::vec4 r, sl::SceneObject* parent = nullptr,
                               bool image = true) {
        sl::SceneObject& o = scene.createObject(name, &(parent ? parent : canvasObj)->transform());
        auto& rt = o.addComponent<sl::RectTransform>();
        // With anchors and pivot at zero, x and y count from the parent's bottom-left corner: a
        // child at (50, 50) under a parent at (400, 0) starts at (450, 50).
        rt.anchorMin = rt.anchorMax = glm::vec2(0);
        rt.pivot = glm::vec2(0);
        rt.anchoredPosition = glm::vec2(r.x, r.y);
        rt.sizeDelta = glm::vec2(r.z, r.w);
        if (image) o.addComponent<sl::Image>();
        return rt;
    }
    void frame() {
        sl::Input::beginFrame(0.02f);
        scene.tick(0.02f);
    }
    void tap(glm::vec2 p, int id = 0) {
        // Press and release each get their own frame, so one tap advances the scene by 0.04 s.
        sl::Input::pointerDown(id, p);
        frame();
        sl::Input::pointerUp(id, p);
        frame();
    }
    sl::UISystem& ui() { return scene.system<sl::UISystem>(); }

    sltest::TestScene scene;
    sl::SceneObject* canvasObj = nullptr;
    sl::Canvas* canvas = nullptr;
};

} // namespace uitest
