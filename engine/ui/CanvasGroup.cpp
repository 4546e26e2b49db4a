/*
 * Combines the enabled groups on an object and its ancestors into one answer. eachGroup() walks
 * from the object to the root and each query folds what it meets: alphas multiply, and a single
 * false flag decides the other two. With no groups the results are 1 and true.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace sl {

void CanvasGroup::describe(Describer& d) {
    d.field("alpha", alpha, {0, 1});
    d.field("interactable", interactable);
    d.field("blocksRaycasts", blocksRaycasts);
}

namespace {
template <class F>
void eachGroup(const SceneObject& o, F&& f) {
    std::vector<CanvasGroup*> groups;
    for (const Transform* t = &o.transform(); t; t = t->parent()) {
        groups.clear();
        t->object().getComponents<CanvasGroup>(groups);
        for (CanvasGroup* g : groups)
            if (g->enabled()) f(*g);
    }
}
// A non-finite alpha counts as opaque, so that one NaN does not spread through the product.
float clampAlpha(float a) { return std::isfinite(a) ? std::clamp(a, 0.0f, 1.0f) : 1.0f; }
} // namespace

float CanvasGroup::alphaOf(const SceneObject& o) {
    float a = 1.0f;
    // Nested groups at 0.5 and 0.5 leave 0.25.
    eachGroup(o, [&](CanvasGroup& g) { a *= clampAlpha(g.alpha); });
    return a;
}

bool CanvasGroup::interactableAt(const SceneObject& o) {
    bool r = true;
    eachGroup(o, [&](CanvasGroup& g) { r = r && g.interactable; });
    return r;
}

bool CanvasGroup::blocksRaycastsAt(const SceneObject& o) {
    bool r = true;
    eachGroup(o, [&](CanvasGroup& g) { r = r && g.blocksRaycasts; });
    return r;
}

} // namespace sl
