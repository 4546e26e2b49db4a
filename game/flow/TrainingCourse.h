#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

#include <string>
#include <vector>

namespace sl {
class SceneObject;
class Text;
} // namespace sl

namespace game {

class TrainingStep;

// A level's lessons in order: shows the current lesson's prompt on the HUD and moves on to the
// next only when that one is done, so a player who skips an action finds the prompt still
// waiting. The lessons themselves are level data (TrainingStep), so a course needs no code of
// its own per level. When the last lesson is done the panel goes away.
class TrainingCourse : public sl::Behaviour {
    SL_COMPONENT(TrainingCourse)
public:
    std::vector<sl::Handle<TrainingStep>> steps;
    sl::Handle<sl::SceneObject> panel;  // shown while a lesson runs
    sl::Handle<sl::Text> label;         // the prompt line
    sl::Handle<sl::Text> progress;      // "3 / 12" (optional)
    int current = 0;                    // the lesson running now; steps.size() when all are done
    bool finished = false;

    void describe(sl::Describer& d) override;
    void start() override;
    void update() override;

private:
    void show();
    void showPrompt(const TrainingStep& step);
    // What the prompt line was built from: the lesson and the key bindings it names.
    int mShownStep = -1;
    unsigned mShownBindings = 0;
};

} // namespace game
