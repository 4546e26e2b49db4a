/*
 * Runs a list of lessons one at a time, with `current` as the index of the running one. show
 * starts that lesson and fills the panel; update polls its condition and, once it holds, advances
 * `current` and calls show again. Begin therefore runs once per lesson reached, before its
 * condition is first asked.
 */
#include "game/flow/TrainingCourse.h"

#include "game/flow/TrainingStep.h"

#include "engine/input/InputActions.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"

namespace game {

void TrainingCourse::describe(sl::Describer& d) {
    d.field("steps", steps);
    d.field("panel", panel);
    d.field("label", label);
    d.field("progress", progress);
    d.field("current", current, sl::FieldRange::atLeast(0));
    d.field("finished", finished);
}

void TrainingCourse::start() { show(); }

void TrainingCourse::show() {
    if (current < 0) current = 0;
    // A lesson whose object is gone is passed over rather than holding the course for good.
    while (current < (int)steps.size() && !steps[current].get()) ++current;
    // Also true for an empty list, so a course without lessons hides its panel at once.
    finished = current >= (int)steps.size();
    if (sl::SceneObject* p = panel.get()) p->setActive(!finished);
    if (finished) return;
    TrainingStep* step = steps[current].get();
    step->Begin();
    showPrompt(*step);
    // Counts list positions, so lessons passed over still count in both numbers.
    if (sl::Text* t = progress.get()) t->text = std::to_string(current + 1) + " / " + std::to_string(steps.size());
}

void TrainingCourse::update() {
    if (finished) return;
    TrainingStep* step = current < (int)steps.size() ? steps[current].get() : nullptr;
    // A lesson whose object vanishes while it runs gives null here and falls through to the next
    // one.
    if (step && !step->satisfied()) {
        // Rebinding a key in the pause menu changes what the prompt names.
        if (mShownStep != current || mShownBindings != scene().actions().revision()) showPrompt(*step);
        return;
    }
    ++current;
    show();
}

void TrainingCourse::showPrompt(const TrainingStep& step) {
    mShownStep = current;
    mShownBindings = scene().actions().revision();
    if (sl::Text* t = label.get()) t->text = step.promptLine();
}

} // namespace game
