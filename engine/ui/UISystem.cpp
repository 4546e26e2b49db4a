/*
 * Flattens the canvases into a draw list and routes pointers and keys to the controls. One walk,
 * collect(), serves both jobs, so what is painted last is hit first. A press stores its target in
 * mPointers, and that pointer's later moves and release go to the same object wherever the pointer
 * then is. beginFrame() handles queued pointer events, then keyboard focus, then the buttons that
 * keys press. Targets are held as handles, because a hook may destroy the object it was called on.
 */
#include "engine/ui/UISystem.h"

#include "engine/input/Input.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/HookGuard.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ActionButton.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace sl {

void UISystem::addActionButton(ActionButton& b) {
    // A button listed twice would be polled twice a frame.
    for (auto& h : mActionButtons)
        if (h.get() == &b) return;
    mActionButtons.emplace_back(&b);
}

void UISystem::addCanvas(Canvas& c) {
    // A canvas listed twice would have its whole tree drawn twice.
    for (auto& h : mCanvases)
        if (h.get() == &c) return;
    mCanvases.emplace_back(&c);
}

std::vector<Canvas*> UISystem::rootCanvases() const {
    std::vector<Canvas*> out;
    for (const auto& h : mCanvases) {
        Canvas* c = h.get();
        if (!c || c->destroyed() || !c->enabled() || !c->object().activeInHierarchy()) continue;
        // Nested canvases are left out because the walk from their root reaches them.
        if (Canvas::rootOf(c->object()) != c) continue;
        out.push_back(c);
    }
    // Ascending order paints the highest sortingOrder last, on top. The stable sort keeps canvases
    // of equal order in the order they were added.
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

namespace {

// What one walk produces: a null draw or hits means that output is not wanted. scale is screen
// pixels per canvas unit.
struct VisitState {
    std::vector<UiDrawItem>* draw;
    std::vector<std::pair<Graphic*, glm::vec4>>* hits;
    float scale;
};

constexpr glm::vec4 kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};

// What a component is to the UI walk, found once per dynamic type (dynamic_cast is most of the
// cost of a walk otherwise).
enum Kind : unsigned {
    kGraphic = 1, kImage = 2, kText = 4, kGroup = 8, kRect = 16, kCanvas = 32, kSelectable = 64
};

// Returns the or-ed Kind bits of a component's dynamic type; an Image gives kGraphic | kImage,
// which is 3. Types are compared by type_info address, so a second type_info for the same type
// would cost one more entry and nothing else. The cache is static and has no lock, so the walk has
// to stay on one thread.
unsigned kindOf(const Component* c) {
    static std::vector<std::pair<const std::type_info*, unsigned>> cache;
    const std::type_info* t = &typeid(*c);
    for (const auto& [type, kind] : cache)
        if (type == t) return kind;
    unsigned k = 0;
    if (dynamic_cast<const Graphic*>(c)) k |= kGraphic;
    if (dynamic_cast<const Image*>(c)) k |= kImage;
    if (dynamic_cast<const Text*>(c)) k |= kText;
    if (dynamic_cast<const CanvasGroup*>(c)) k |= kGroup;
    if (dynamic_cast<const RectTransform*>(c)) k |= kRect;
    if (dynamic_cast<const Canvas*>(c)) k |= kCanvas;
    if (dynamic_cast<const Selectable*>(c)) k |= kSelectable;
    cache.emplace_back(t, k);
    return k;
}

// Handles an object before its children, so children paint over it and are hit before it. The
// first pass over the components gathers the rectangle, alpha and blocking, and the second emits
// graphics; this way a group counts for the object's graphics wherever it stands in the component
// list.
void visit(SceneObject& o, const UiFrame& parent, float parentAlpha, bool parentBlocks, const VisitState& vs,
           bool isRoot) {
    if (!o.activeInHierarchy() || o.destroyed()) return;
    const auto& comps = o.components();
    const RectTransform* rt = nullptr;
    const Selectable* sel = nullptr;
    float alpha = parentAlpha;
    bool blocks = parentBlocks;
    for (const auto& c : comps) {
        if (c->destroyed()) continue;
        const unsigned k = kindOf(c.get());
        if ((k & kCanvas) && !isRoot && !c->enabled()) return; // a disabled inner canvas hides its tree
        if ((k & kRect) && !rt) rt = static_cast<const RectTransform*>(c.get());
        if ((k & kSelectable) && !sel) sel = static_cast<const Selectable*>(c.get());
        if ((k & kGroup) && c->enabled()) {
            const auto* g = static_cast<const CanvasGroup*>(c.get());
            // Group alphas multiply down the tree: 0.5 inside 0.5 draws at 0.25. A non-finite
            // alpha counts as 1.
            alpha *= std::isfinite(g->alpha) ? std::clamp(g->alpha, 0.0f, 1.0f) : 1.0f;
            // Once a group switches raycasts off, no group below can switch them on again.
            blocks = blocks && g->blocksRaycasts;
        }
    }
    // The root keeps the whole-canvas frame it was given. An object without a RectTransform passes
    // its parent's frame on to its children.
    const UiFrame frame = (rt && !isRoot) ? rt->layoutRect(parent) : parent;
    const glm::vec4 rect = frame.canvasRect() * vs.scale;
    for (const auto& c : comps) {
        const unsigned k = kindOf(c.get());
        if (!(k & kGraphic) || !c->enabled() || c->destroyed()) continue;
        auto* g = static_cast<Graphic*>(c.get());
        // Alpha plays no part here, so a fully faded graphic still takes pointers unless
        // blocksRaycasts or raycastTarget is off.
        if (vs.hits && g->raycastTarget && blocks) vs.hits->push_back({g, rect});
        if (!vs.draw) continue;
        UiDrawItem& item = vs.draw->emplace_back();
        item.rect = rect;
        item.color = g->color.rgba;
        item.source = g;
        if (k & kImage) {
            auto* img = static_cast<Image*>(g);
            item.kind = UiDrawItem::Kind::Image;
            item.sprite = img->sprite;
            item.fillAmount = img->clampedFill();
            item.fillMethod = img->fillMethod;
            item.fillOrigin = img->fillOrigin;
            item.fillClockwise = img->fillClockwise;
            if (rt) {
                // The element's own turn about the screen axis: where its x axis points.
                const glm::vec3 x = rt->transform().localRotation() * glm::vec3(1, 0, 0);
                // A quarter turn anticlockwise sends the x axis to (0, 1), and atan2(1, 0) gives
                // 90 degrees. Turns of a thousandth of a degree or less leave the item's default
                // angle.
                const float deg = glm::degrees(std::atan2(x.y, x.x));
                if (std::isfinite(deg) && std::abs(deg) > 1e-3f) {
                    item.angle = deg;
                    // The turning point is in screen pixels, like rect.
                    item.pivot = glm::vec2(rect.x, rect.y) + glm::vec2(rect.z, rect.w) * rt->pivot;
                }
            }
            // sel comes from this same object, so images on child objects are not greyed with the
            // control.
            if (sel && !sel->isInteractable()) item.color *= kDisabledTint;
        } else if (k & kText) {
            auto* txt = static_cast<Text*>(g);
            item.kind = UiDrawItem::Kind::Text;
            item.text = txt->text;
            // Font size goes from canvas units to pixels: 24 units at canvas scale 2 and own scale
            // 0.5 stay 24. The absolute value keeps a mirrored element's size positive.
            item.fontSize = txt->fontSize * vs.scale * std::abs(frame.scale.y);
            item.alignment = txt->alignment;
            item.shrinkToFit = txt->shrinkToFit;
        }
        // The group fade comes after the tint, so the two multiply: a disabled opaque image in a
        // group at 0.5 ends at alpha 0.25.
        item.color.w *= alpha;
    }
    // Nothing in the walk runs game code, so the hierarchy cannot change under it.
    const auto& children = o.transform().children();
    for (std::size_t i = 0; i < children.size(); ++i) visit(children[i]->object(), frame, alpha, blocks, vs, false);
}

bool hasActiveBehaviour(const SceneObject& o) {
    for (const auto& c : o.components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->activeForHooks()) return true;
    return false;
}

// Runs one hook on the target's active behaviours. The list is gathered beforehand, so behaviours
// added by a hook are not called in this round, and the handle ends the loop once a hook has
// destroyed the target. Activity is tested again before each call because an earlier hook may have
// disabled a later behaviour.
template <class F>
void deliver(SceneObject* target, F&& hook) {
    if (!target || target->destroyed() || !target->activeInHierarchy()) return;
    std::vector<Behaviour*> bs;
    target->getComponents<Behaviour>(bs);
    Handle<SceneObject> keep(target);
    for (Behaviour* b : bs) {
        if (!keep.get()) return;
        if (b->activeForHooks()) HookGuard::run(*b, "pointer event", [&] { hook(*b); });
    }
}

} // namespace

void UISystem::collect(std::vector<UiDrawItem>* draw, std::vector<Hit>* hits) {
    std::vector<std::pair<Graphic*, glm::vec4>> raw;
    for (Canvas* c : rootCanvases()) {
        VisitState vs{draw, hits ? &raw : nullptr, c->scaleFactor()};
        visit(c->object(), RectTransform::rootFrame(c->object()), 1.0f, true, vs, true);
    }
    if (hits) {
        // hits is replaced while draw is appended to, which is why buildDrawList() clears its list
        // first.
        hits->clear();
        for (auto& [g, r] : raw) hits->push_back({g, r});
    }
}

const std::vector<UiDrawItem>& UISystem::buildDrawList() {
    mDraw.clear();
    collect(&mDraw, nullptr);
    // The focus frame: four thin bars round the focused control, while a tap could still reach
    // it (a panel opened over it hides the frame until the next key moves the focus).
    if (SceneObject* f = mFocus.get(); f && f->activeInHierarchy())
        if (RectTransform* rt = f->getComponent<RectTransform>()) {
            const glm::vec4 r = rt->screenRect();
            // receiverAt() refills mHits but leaves mDraw alone, so it can be called while the
            // list is being built.
            if (receiverAt(glm::vec2(r.x + r.z * 0.5f, r.y + r.w * 0.5f)) != f) return mDraw;
            // The bars are 6% of the control's height and at least 3 px: a height of 100 gives 6,
            // a height of 40 gives 3.
            const float t = std::max(3.0f, r.w * 0.06f);
            const glm::vec4 gold(1.0f, 0.8f, 0.25f, 1.0f);
            // The bottom and top bars reach t past both sides to fill the corners, so the side
            // bars need only the control's height.
            for (const glm::vec4& bar : {glm::vec4(r.x - t, r.y - t, r.z + 2 * t, t), glm::vec4(r.x - t, r.y + r.w, r.z + 2 * t, t),
                                         glm::vec4(r.x - t, r.y, t, r.w), glm::vec4(r.x + r.z, r.y, t, r.w)}) {
                UiDrawItem& item = mDraw.emplace_back();
                item.rect = bar;
                item.color = gold;
            }
        }
    return mDraw;
}

Graphic* UISystem::raycast(glm::vec2 p) {
    collect(nullptr, &mHits);
    // Searched backwards because the walk records the topmost graphic last.
    for (auto it = mHits.rbegin(); it != mHits.rend(); ++it) {
        const glm::vec4& r = it->rect;
        if (p.x >= r.x && p.y >= r.y && p.x < r.x + r.z && p.y < r.y + r.w) return it->graphic;
    }
    return nullptr;
}

// Climbs from the graphic hit to the nearest object with an active behaviour, going no higher than
// the root canvas. The topmost graphic decides alone: if nothing above it listens the result is
// null, and graphics beneath it are not tried.
SceneObject* UISystem::receiverAt(glm::vec2 p) {
    Graphic* g = raycast(p);
    if (!g) return nullptr;
    Canvas* root = Canvas::rootOf(g->object());
    for (Transform* t = &g->object().transform(); t; t = t->parent()) {
        if (hasActiveBehaviour(t->object())) return &t->object();
        if (root && &t->object() == &root->object()) break;
    }
    return nullptr;
}

SceneObject* UISystem::pressedObject(int id) const {
    auto it = mPointers.find(id);
    return it == mPointers.end() ? nullptr : it->second.target.get();
}

void UISystem::beginFrame() {
    for (const PointerInput& e : Input::pointerEvents()) {
        switch (e.type) {
        case PointerInput::Type::Down: pointerDown(e.id, e.position); break;
        case PointerInput::Type::Move: pointerMove(e.id, e.position); break;
        case PointerInput::Type::Up: pointerUp(e.id, e.position); break;
        }
    }
    if (sKeyboardNavigation) navigate();
    else mFocus = nullptr;
    // Keys that press on-screen controls. Destroyed buttons drop out of the list.
    std::erase_if(mActionButtons, [](const Handle<ActionButton>& h) { return !h.get(); });
    // Indexing, with the size read afresh, stays valid if a poll registers another button and the
    // list reallocates.
    for (std::size_t i = 0; i < mActionButtons.size(); ++i)
        if (ActionButton* b = mActionButtons[i].get()) b->poll();
}

void UISystem::pointerDown(int id, glm::vec2 pos) {
    PointerState s;
    s.press = s.last = pos;
    SceneObject* target = receiverAt(pos);
    s.target = target;
    // Stored before the hooks run, so pressedObject() already answers inside onPointerDown. A
    // press on nothing is stored too, with a null target, and sliding it onto a control later does
    // not press that control.
    mPointers[id] = s;
    PointerEvent e{id, pos, glm::vec2(0.0f), pos};
    deliver(target, [&](Behaviour& b) { b.onPointerDown(e); });
}

void UISystem::pointerMove(int id, glm::vec2 pos) {
    auto it = mPointers.find(id);
    if (it == mPointers.end()) return;
    PointerState& s = it->second;
    // Built before s.last is updated, so the delta covers this move alone.
    PointerEvent e{id, pos, pos - s.last, s.press};
    s.last = pos;
    SceneObject* target = s.target.get();
    if (!target) return;
    if (!s.dragging) {
        // The distance is measured from the press point and not from the last move. With a
        // threshold of 10 px, two moves of 6 px in one direction start the drag on the second.
        // Once started, the drag goes on even if the pointer returns to where it began.
        if (glm::length(pos - s.press) < dragThreshold) return;
        s.dragging = true;
        deliver(target, [&](Behaviour& b) { b.onBeginDrag(e); });
    }
    deliver(target, [&](Behaviour& b) { b.onDrag(e); });
}

void UISystem::pointerUp(int id, glm::vec2 pos) {
    auto it = mPointers.find(id);
    if (it == mPointers.end()) return;
    // Copied and erased before any hook runs, so pressedObject() no longer reports this pointer
    // inside onPointerUp and the hooks cannot invalidate the state used below.
    const PointerState s = it->second;
    mPointers.erase(it);
    SceneObject* target = s.target.get();
    if (!target) return;
    PointerEvent e{id, pos, pos - s.last, s.press};
    deliver(target, [&](Behaviour& b) { b.onPointerUp(e); });
    if (s.dragging) deliver(s.target.get(), [&](Behaviour& b) { b.onEndDrag(e); });
    // A click needs the release to land on the object that was pressed. Having dragged does not
    // cancel it, and it comes after onPointerUp and onEndDrag.
    if (s.target.get() && receiverAt(pos) == s.target.get())
        deliver(s.target.get(), [&](Behaviour& b) { b.onPointerClick(e); });
}

// Shared by all UISystem instances. While it is off, beginFrame() drops the focus every frame.
bool UISystem::sKeyboardNavigation = false;

void UISystem::setKeyboardNavigation(bool enabled) { sKeyboardNavigation = enabled; }
bool UISystem::keyboardNavigation() { return sKeyboardNavigation; }

// Controls a tap could reach now: interactable, and the topmost receiver at their own centre
// (so nothing under an open panel takes the focus).
std::vector<SceneObject*> UISystem::focusable() {
    std::vector<SceneObject*> out;
    collect(nullptr, &mHits);
    // A copy is needed because receiverAt() below refills mHits during the loop.
    const std::vector<Hit> hits = mHits;
    for (const Hit& h : hits) {
        SceneObject* o = nullptr;
        // Climbs past controls that are not interactable to the nearest one that is.
        for (Transform* t = &h.graphic->object().transform(); t && !o; t = t->parent()) {
            const Selectable* s = t->object().getComponent<Selectable>();
            if (s && s->isInteractable()) o = &t->object();
        }
        // A control with several graphics produces several hits but is listed once.
        if (!o || std::find(out.begin(), out.end(), o) != out.end()) continue;
        RectTransform* rt = o->getComponent<RectTransform>();
        if (!rt) continue;
        const glm::vec4 r = rt->screenRect();
        if (r.z <= 0 || r.w <= 0) continue;
        if (receiverAt(glm::vec2(r.x + r.z * 0.5f, r.y + r.w * 0.5f)) != o) continue;
        out.push_back(o);
    }
    return out;
}

// Mouse use clears the focus. Otherwise a frame does one thing at most: press the focused control,
// step its value, or move the focus.
void UISystem::navigate() {
    const glm::vec2 m = Input::mousePosition();
    const bool mouse = (Input::mousePresent() && m != mLastMouse) || Input::getMouseButtonDown(0) ||
                       std::any_of(Input::pointerEvents().begin(), Input::pointerEvents().end(),
                                   [](const PointerInput& e) { return e.id == -1; });
    // Updated before the early return, so a single mouse movement does not count again in the next
    // frame.
    mLastMouse = m;
    if (mouse) {
        mFocus = nullptr;
        return;
    }
    glm::vec2 dir(0.0f);
    // Later tests overwrite earlier ones, so dir is never diagonal: up and right in the same frame
    // means right.
    if (Input::getKeyDown(Key::UpArrow) || Input::getPadButtonDown(PadButton::DpadUp)) dir = {0, 1};
    if (Input::getKeyDown(Key::DownArrow) || Input::getKeyDown(Key::Tab) || Input::getPadButtonDown(PadButton::DpadDown))
        dir = {0, -1};
    if (Input::getKeyDown(Key::LeftArrow) || Input::getPadButtonDown(PadButton::DpadLeft)) dir = {-1, 0};
    if (Input::getKeyDown(Key::RightArrow) || Input::getPadButtonDown(PadButton::DpadRight)) dir = {1, 0};
    const bool submit =
        Input::getKeyDown(Key::Return) || Input::getKeyDown(Key::Space) || Input::getPadButtonDown(PadButton::A);
    SceneObject* focus = mFocus.get();
    if (focus && !focus->activeInHierarchy()) focus = nullptr;
    // With nothing to do, storing focus back still clears one whose object has become inactive.
    if (dir == glm::vec2(0.0f) && !(submit && focus)) {
        mFocus = focus;
        return;
    }
    auto centre = [](SceneObject* o) {
        const glm::vec4 r = o->getComponent<RectTransform>()->screenRect();
        return glm::vec2(r.x + r.z * 0.5f, r.y + r.w * 0.5f);
    };
    // Submit imitates a full tap at the control's centre, and it wins over a direction pressed in
    // the same frame.
    if (focus && submit) {
        const glm::vec2 p = centre(focus);
        const PointerEvent e{ActionButton::kPointerId, p, glm::vec2(0.0f), p};
        deliver(focus, [&](Behaviour& b) { b.onPointerDown(e); });
        deliver(focus, [&](Behaviour& b) { b.onPointerUp(e); });
        deliver(focus, [&](Behaviour& b) { b.onPointerClick(e); });
        return;
    }
    if (focus && dir.y == 0) {
        if (Slider* s = focus->getComponent<Slider>()) {
            // Left and right move a tenth of the range: a 0..1 slider at 0.5 goes to 0.6. Up and
            // down still leave the slider, as dir.y is then not 0.
            s->setValue(s->value() + dir.x * (s->maxValue - s->minValue) * 0.1f);
            return;
        }
        // A list steps through its choices without opening.
        if (Dropdown* d = focus->getComponent<Dropdown>()) {
            // setValue() clamps, so stepping past either end changes nothing.
            d->setValue(d->value() + int(dir.x));
            return;
        }
    }
    const std::vector<SceneObject*> all = focusable();
    if (all.empty()) {
        mFocus = nullptr;
        return;
    }
    // A focus that a tap can no longer reach is treated as none.
    if (!focus || std::find(all.begin(), all.end(), focus) == all.end()) {
        // The first focus goes to the control nearest the top left.
        SceneObject* best = nullptr;
        float bestScore = 0;
        const glm::vec2 screen = Input::screenSize();
        for (SceneObject* o : all) {
            const glm::vec2 c = centre(o);
            // The lowest score wins, with distance from the top counting double. On a screen 600
            // high, (100, 500) scores 100 + 200 = 300 and beats (50, 400) with 50 + 400 = 450.
            const float score = c.x + (screen.y - c.y) * 2.0f;
            if (!best || score < bestScore) best = o, bestScore = score;
        }
        mFocus = best;
        return;
    }
    // The nearest control ahead in the pressed direction, sideways distance counting double.
    const glm::vec2 from = centre(focus);
    SceneObject* best = nullptr;
    float bestScore = 0;
    for (SceneObject* o : all) {
        if (o == focus) continue;
        const glm::vec2 d = centre(o) - from;
        const float ahead = d.x * dir.x + d.y * dir.y;
        // Drops controls behind, level with or less than about a pixel ahead of the focus.
        if (ahead <= 1.0f) continue;
        const float side = std::abs(d.x * dir.y - d.y * dir.x);
        // Pressing right, a control 100 ahead and 30 aside scores 160 and loses to one 140
        // straight ahead.
        const float score = ahead + side * 2.0f;
        if (!best || score < bestScore) best = o, bestScore = score;
    }
    // With nothing ahead the focus stays where it is; it does not wrap round.
    if (best) mFocus = best;
}

} // namespace sl
