/*
 * Moves a keyboard focus through the usable controls of a menu and keeps a frame around the
 * focused one. The frame update reads the keys, asks candidates() for the current walk and either
 * moves the focus or operates the focused control. The late update then places or hides the frame.
 * Both rebuild the list when they need it, so opened panels and disabled controls count at once,
 * and focused is their shared state.
 */
#include "game/menus/MenuFocus.h"

#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace game {

void MenuFocus::describe(sl::Describer& d) {
    d.field("panels", panels);
    d.field("highlight", highlight);
    d.field("focused", focused);
}

std::vector<sl::Selectable*> MenuFocus::candidates() const {
    const sl::SceneObject* scope = &object();
    // There is no early exit, so the last active panel in the list wins; panels must therefore be
    // ordered from bottom to top. With none active, the scope stays this object and its whole
    // subtree is searched.
    for (const sl::Handle<sl::SceneObject>& p : panels)
        if (p && p->activeInHierarchy()) scope = p.get();
    std::vector<sl::Selectable*> all, out;
    scope->getComponentsInChildren(all);
    for (sl::Selectable* s : all) {
        if (!s->isInteractable() || !s->object().activeInHierarchy()) continue;
        if (!dynamic_cast<sl::Button*>(s) && !dynamic_cast<sl::Slider*>(s) && !dynamic_cast<sl::Dropdown*>(s)) continue;
        // controls inside a panel above the scope belong to that panel, not to this walk
        bool inOther = false;
        for (const sl::Handle<sl::SceneObject>& p : panels)
            if (p && p.get() != scope && s->transform().isChildOf(p->transform())) inOther = true;
        if (!inOther) out.push_back(s);
    }
    auto centre = [](const sl::Selectable* s) {
        const sl::RectTransform* r = s->getComponent<sl::RectTransform>();
        // The rectangle holds x, y, width and height, so the centre is the corner plus half the
        // size.
        const glm::vec4 sr = r ? r->screenRect() : glm::vec4(0.0f);
        return glm::vec2(sr.x + sr.z * 0.5f, sr.y + sr.w * 0.5f);
    };
    std::stable_sort(out.begin(), out.end(), [&](const sl::Selectable* a, const sl::Selectable* b) {
        const glm::vec2 ca = centre(a), cb = centre(b);
        if (std::abs(ca.y - cb.y) > 20.0f) return ca.y > cb.y; // rows from the top
        return ca.x < cb.x;
    });
    return out;
}

void MenuFocus::update() {
    using sl::Input;
    using sl::Key;
    // Any pointer event this frame drops the focus and skips the keys.
    if (!Input::pointerEvents().empty()) {
        focused = nullptr;
        return;
    }
    const bool next = Input::getKeyDown(Key::DownArrow) || Input::getKeyDown(Key::Tab);
    const bool prev = Input::getKeyDown(Key::UpArrow);
    const bool press = Input::getKeyDown(Key::Return) || Input::getKeyDown(Key::Space);
    const int side = (Input::getKeyDown(Key::RightArrow) ? 1 : 0) - (Input::getKeyDown(Key::LeftArrow) ? 1 : 0);
    if (!next && !prev && !press && side == 0) return;
    const std::vector<sl::Selectable*> list = candidates();
    if (list.empty()) return;
    // A focus that is empty, or that has left the walk because its control was hidden or disabled,
    // is not found and starts again at the first control.
    auto at = std::find(list.begin(), list.end(), focused.get());
    if (at == list.end()) {
        // the first key only shows where the focus is
        focused = list.front();
        return;
    }
    const int i = int(at - list.begin()), n = int(list.size());
    // The index wraps at both ends: of five controls, next from 4 gives 5 % 5 = 0, and previous
    // from 0 gives 4 % 5 = 4. When several keys go down in one frame, next comes before previous,
    // then press, then the sideways step.
    if (next) focused = list[std::size_t((i + 1) % n)];
    else if (prev) focused = list[std::size_t((i + n - 1) % n)];
    else if (press) {
        if (auto* b = dynamic_cast<sl::Button*>(*at)) b->click();
        else if (auto* dd = dynamic_cast<sl::Dropdown*>(*at)) dd->isExpanded() ? dd->hide() : dd->show();
    } else if (auto* s = dynamic_cast<sl::Slider*>(*at)) {
        // One key press moves a twentieth of the range: on a slider from 0 to 10, that is 0.5.
        s->setValue(s->value() + float(side) * (s->maxValue - s->minValue) / 20.0f);
    } else if (auto* dd = dynamic_cast<sl::Dropdown*>(*at)) {
        dd->setValue(dd->value() + side);
    }
}

void MenuFocus::lateUpdate() {
    sl::RectTransform* h = highlight.get();
    if (!h) return;
    sl::Selectable* f = focused.get();
    const sl::RectTransform* r = f ? f->getComponent<sl::RectTransform>() : nullptr;
    bool show = r && f->object().activeInHierarchy();
    if (show) { // a control behind a panel that has opened over it is not shown as focused
        const std::vector<sl::Selectable*> list = candidates();
        show = std::find(list.begin(), list.end(), f) != list.end();
    }
    h->object().setActive(show);
    if (!show) return;
    const glm::vec4 sr = r->screenRect();
    // The screen rectangle is divided by the canvas scale to get a size in canvas units, then 16
    // units are added to width and height. A control of 300 by 90 pixels at scale 1.5 gives 200 by
    // 60, so the frame is 216 by 76.
    const float k = h->scaleFactor() > 0 ? h->scaleFactor() : 1.0f;
    h->setSize(glm::vec2(sr.z, sr.w) / k + glm::vec2(16.0f));
    h->setPosition(glm::vec3(sr.x + sr.z * 0.5f, sr.y + sr.w * 0.5f, 0.0f));
}

} // namespace game
