/*
 * Moves one control's size, opacity and position between the screen and the preference store,
 * under keys built from the object's name. LoadUI repairs unusable values before applying them,
 * and SaveData writes back what the elements currently show. Pressing an editable control makes it
 * the customiser's selection and loads its values into the sliders; from then on the customiser's
 * update calls SetSizeandTransparency on it. Dragging changes only the position on screen, which
 * reaches the store with the next save.
 */
#include "game/menus/UI_Drag.h"

#include "game/menus/UI_Customizer.h"

#include "engine/prefs/PrefStore.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace game {


void UI_Drag::describe(sl::Describer& d) {
    d.field("isbutton", isbutton);
    d.field("tr", tr);
    d.field("UI", UI);
    d.field("DefaultSize", DefaultSize, {0, 100000, "px"});
    d.field("DefaultPos", DefaultPos, {-100000, 100000, "px"});
    d.op("ResetUI", [this] { ResetUI(); });
    d.op("LoadUI", [this] { LoadUI(); });
    d.op("SaveData", [this] { SaveData(); });
}

void UI_Drag::start() {
    UI = object().getComponentInParent<UI_Customizer>();
    // Below a customiser the order of the two start calls does not matter: if this one runs first
    // and finds no keys, the customiser's reset and load set the control again.
    LoadUI();
}

void UI_Drag::SetSizeandTransparency(float size, float transp) {
    // Scales from DefaultSize and not from the current size, so calling this every frame does not
    // compound: 1.5 on a default of 100 stays 150.
    if (sl::RectTransform* r = tr.get()) r->setSize(DefaultSize * size);
    std::vector<sl::CanvasGroup*> groups;
    object().getComponents(groups);
    // Reaches the element and its active direct children; deeper descendants and inactive children
    // keep their alpha.
    for (sl::Transform* c : transform().children())
        if (c->object().activeInHierarchy()) c->object().getComponents(groups);
    for (sl::CanvasGroup* g : groups) g->alpha = transp;
}

void UI_Drag::ResetUI() {
    SetSizeandTransparency(1, 1);
    if (sl::RectTransform* r = tr.get()) r->anchoredPosition = DefaultPos;
}

namespace {

// A stored value: 0 when missing, as everywhere in the store; NaN when it is there but cannot
// be used (another type, or not finite).
float stored(sl::PrefStore& s, const std::string& key) {
    // The type is checked first so that a whole number stored as an int is still accepted and a
    // string is reported as damaged.
    switch (s.typeOf(key)) {
    case sl::PrefStore::Type::None: return 0.0f;
    case sl::PrefStore::Type::Float: return s.getFloat(key, std::numeric_limits<float>::quiet_NaN());
    case sl::PrefStore::Type::Int: return float(s.getInt(key));
    default: return std::numeric_limits<float>::quiet_NaN();
    }
}

} // namespace

void UI_Drag::LoadUI() {
    // The name is the key prefix: an object called "Jump" uses "JumpSize", "Jumptransp", "Jumpx"
    // and "Jumpy". Renaming the object therefore detaches it from its saved layout.
    const std::string& n = object().name;
    float size = stored(scene().prefs(), n + "Size"), transp = stored(scene().prefs(), n + "transp");
    glm::vec2 pos(stored(scene().prefs(), n + "x"), stored(scene().prefs(), n + "y"));
    std::string mended;
    // Missing keys keep their 0 (the control stays hidden until a layout is saved); values
    // that are there but damaged are brought back to where the control can be seen and used.
    if (!std::isfinite(size)) size = 1, mended += " size";
    else if (size != 0.0f && (size < kMinSize || size > kMaxSize)) size = std::clamp(size, kMinSize, kMaxSize), mended += " size";
    if (!std::isfinite(transp)) transp = 1, mended += " opacity";
    else if (transp < 0.0f || transp > 1.0f) transp = std::clamp(transp, 0.0f, 1.0f), mended += " opacity";
    // One bad coordinate resets both, since half of a position is of no use.
    if (!std::isfinite(pos.x) || !std::isfinite(pos.y)) pos = DefaultPos, mended += " position";
    sl::RectTransform* r = tr.get();
    // With a single anchor point the position is an offset from a fixed spot in the parent, so its
    // limits can be computed. Stretched anchors skip this step.
    if (r && r->anchorMin == r->anchorMax) {
        // The pivot stays inside the parent's rectangle.
        const sl::SceneObject* parent = transform().parent() ? &transform().parent()->object() : nullptr;
        const sl::RectTransform* pr = parent ? parent->getComponent<sl::RectTransform>() : nullptr;
        const glm::vec2 ps = pr ? pr->size() : glm::vec2(1280, 720);
        // The limits are the parent's edges seen from the anchor. For an anchor of (1, 0) in a
        // 1280 x 720 parent, x may run from -1280 to 0 and y from 0 to 720.
        const glm::vec2 lo = -r->anchorMin * ps, hi = (glm::vec2(1.0f) - r->anchorMin) * ps;
        const glm::vec2 held = glm::clamp(pos, lo, hi);
        // A parent with no area yet would squash every position to one point, and that would then
        // be stored, so it is left out.
        if (held != pos && ps.x > 0 && ps.y > 0) pos = held, mended += " position";
    }
    SetSizeandTransparency(size, transp);
    if (r) r->anchoredPosition = pos;
    if (!mended.empty()) {
        // Mended in the store too, so that it is said once and every twin of this control agrees.
        sl::Log::write("HUD layout of " + n + ": stored" + mended + " out of range; brought back on screen");
        // All four values are written, including the ones that were in order.
        scene().prefs().setFloat(n + "Size", size);
        scene().prefs().setFloat(n + "transp", transp);
        scene().prefs().setFloat(n + "x", pos.x);
        scene().prefs().setFloat(n + "y", pos.y);
    }
}

float UI_Drag::sizeScale() const {
    const sl::RectTransform* r = tr.get();
    // A width of 150 over a default of 100 gives 1.5. A missing rectangle or a zero default width
    // gives 0, which avoids the division.
    return r && DefaultSize.x != 0.0f ? r->width() / DefaultSize.x : 0.0f;
}

float UI_Drag::alpha() const {
    const sl::CanvasGroup* g = getComponent<sl::CanvasGroup>();
    return g ? g->alpha : 1.0f;
}

void UI_Drag::SaveData() {
    const std::string& n = object().name;
    scene().prefs().setFloat(n + "Size", sizeScale());
    scene().prefs().setFloat(n + "transp", alpha());
    // Without a rectangle the stored position is left untouched.
    if (const sl::RectTransform* r = tr.get()) {
        scene().prefs().setFloat(n + "x", r->anchoredPosition.x);
        scene().prefs().setFloat(n + "y", r->anchoredPosition.y);
    }
}

void UI_Drag::onDrag(const sl::PointerEvent& e) {
    if (isbutton) return;
    if (sl::RectTransform* r = tr.get()) r->setPosition(glm::vec3(e.position, 0.0f));
}

void UI_Drag::onPointerDown(const sl::PointerEvent&) {
    if (isbutton) return;
    if (UI_Customizer* c = UI.get()) {
        c->Selectbutton = this;
        // Hands over the current look first; otherwise the customiser's next update would give
        // this control the size and opacity of the one selected before.
        c->SetButtonData(sizeScale(), alpha());
    }
}

} // namespace game
