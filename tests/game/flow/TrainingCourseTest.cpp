#include "game/flow/TrainingCourse.h"
#include "tests/support/ServicedScene.h"
#include "game/flow/TrainingStep.h"

#include "engine/input/InputActions.h"
#include "engine/input/Key.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <string>

using namespace game;

namespace {

// Two lessons, each done once its marker has been moved a metre, under a course whose prompt
// line names the desktop keys of the lesson's action.
struct CourseFixture : ::testing::Test {
    sltest::ServicedScene scene;
    TrainingCourse* course = nullptr;
    sl::Text* label = nullptr;
    sl::SceneObject* markers[2] = {};

    void SetUp() override {
        scene.beginBatch();
        sl::SceneObject& o = scene.createObject("Training");
        course = &o.addComponent<TrainingCourse>();
        label = &scene.createObject("Prompt").addComponent<sl::Text>();
        course->label = label;
        const char* actions[] = {"Jump", "Crouch"};
        for (int i = 0; i < 2; ++i) {
            markers[i] = &scene.createObject("Marker" + std::to_string(i));
            TrainingStep& s = scene.createObject(std::string("Lesson") + actions[i]).addComponent<TrainingStep>();
            s.prompt = actions[i];
            s.action = actions[i];
            s.watch = "/Marker" + std::to_string(i);
            s.field = "position";
            s.test = "changesBy";
            s.value = "1";
            course->steps.emplace_back(&s);
        }
        scene.endBatch();
        tick();
    }
    void tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) scene.tick(1.0f / 60);
    }
};

// The prompt is built when its lesson begins and again only when a key binding changes, not on
// every frame the lesson waits.
TEST_F(CourseFixture, ThePromptIsBuiltForEachLessonAndAgainOnlyWhenAKeyIsRebound) {
    EXPECT_EQ(label->text, "Jump\ndesktop: J or Space");
    label->text = "as it was";
    tick(5);
    EXPECT_EQ(label->text, "as it was") << "rebuilt although nothing changed";

    std::string error;
    ASSERT_TRUE(scene.actions().rebind("Jump", 0, static_cast<int>(sl::Key::K), error)) << error;
    tick();
    EXPECT_EQ(label->text, "Jump\ndesktop: K or Space");

    markers[0]->transform().setPosition({0, 0, 2});
    tick(2);
    EXPECT_EQ(course->current, 1);
    EXPECT_EQ(label->text, "Crouch\ndesktop: LeftControl");
    label->text = "as it was";
    tick(5);
    EXPECT_EQ(label->text, "as it was");
    scene.actions().resetDefaults();
    tick();
    EXPECT_EQ(label->text, "Crouch\ndesktop: LeftControl");
}

} // namespace
