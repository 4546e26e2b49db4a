/*
 * Once per frame, after the ordinary updates, fits a frame round the customiser's selected
 * control, or hides it when nothing active is selected.
 */
#include "game/menus/CustomizerSelectionFrame.h"

#include "game/menus/UI_Customizer.h"
#include "game/menus/UI_Drag.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace game {

void CustomizerSelectionFrame::describe(sl::Describer& d) {
    d.field("customizer", customizer);
    d.field("frame", frame);
    d.field("padding", padding, {0, 10000, "px"});
}

void CustomizerSelectionFrame::lateUpdate() {
    sl::RectTransform* f = frame.get();
    UI_Customizer* c = customizer.get();
    if (!f || !c) return;
    UI_Drag* sel = c->Selectbutton.get();
    sl::RectTransform* r = sel ? sel->tr.get() : nullptr;
    f->object().setActive(r && sel->object().activeInHierarchy());
    if (!r || !f->object().activeSelf()) return;
    // Match the selected control's rectangle on screen, whatever the two parents are.
    const glm::vec4 sr = r->screenRect();
    const float k = f->scaleFactor() > 0 ? f->scaleFactor() : 1.0f;
    // The screen rectangle is in pixels and the frame's size in canvas units: 200 pixels at scale
    // 2 with padding 10 gives 100 + 20 = 120.
    f->setSize(glm::vec2(sr.z, sr.w) / k + glm::vec2(2.0f * padding));
    f->setPosition(glm::vec3(sr.x + sr.z * 0.5f, sr.y + sr.w * 0.5f, 0.0f));
}

} // namespace game
