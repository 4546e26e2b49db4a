/*
 * Rewrites the objective text when the number of enemies left changes. start looks up the goal's
 * CheckWin once; update recomputes the count from it and calls show on a difference. Without a
 * CheckWin the count is -1, which selects `goalText`.
 */
#include "game/flow/ObjectiveLine.h"

#include "game/flow/CheckWin.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace game {

void ObjectiveLine::describe(sl::Describer& d) {
    d.field("goal", goal);
    d.field("text", text);
    d.field("enemiesText", enemiesText);
    d.field("goalText", goalText);
    d.field("left", left, sl::FieldRange::atLeast(-1));
}

void ObjectiveLine::start() {
    if (sl::SceneObject* g = goal.get()) mCheck = g->getComponent<CheckWin>();
    show();
}

void ObjectiveLine::update() {
    const CheckWin* c = mCheck.get();
    const int now = c ? std::max(c->TotalEnemy - c->Deadenemy, 0) : -1;
    // show returns before setting `mShown` while the text is missing, so this keeps trying until
    // the first line is really written.
    if (now != left || !mShown) show();
}

void ObjectiveLine::show() {
    sl::Text* t = text.get();
    if (!t) return;
    mShown = true;
    const CheckWin* c = mCheck.get();
    left = c ? std::max(c->TotalEnemy - c->Deadenemy, 0) : -1;
    if (!goal.get()) {
        t->text.clear();
    } else if (left > 0) {
        std::string s = enemiesText;
        const std::size_t at = s.find("{left}");
        // 6 is the length of "{left}"; only its first occurrence is replaced, and a text without
        // it is shown as it stands.
        if (at != std::string::npos) s.replace(at, 6, std::to_string(left));
        t->text = s;
    } else {
        t->text = goalText;
    }
}

} // namespace game
