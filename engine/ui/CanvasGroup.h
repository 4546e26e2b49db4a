#pragma once

#include "engine/scene/Component.h"

namespace sl {

// Fades and gates a UI subtree. Alphas multiply down the tree (an element's drawn alpha is its
// colour's alpha times every enabled group's alpha on it and above it). interactable = false
// makes the selectables below non-interactable; blocksRaycasts = false lets pointers pass
// through the graphics below. Alpha alone does not change pointer routing: a faded (even
// invisible) control still takes its touches.
class CanvasGroup : public Component {
    SL_COMPONENT(CanvasGroup)
public:
    float alpha = 1.0f; // 0..1
    bool interactable = true;
    bool blocksRaycasts = true;

    void describe(Describer& d) override;

    // The product of the enabled groups' alphas on the object and above it (0..1).
    static float alphaOf(const SceneObject& o);
    static bool interactableAt(const SceneObject& o);
    static bool blocksRaycastsAt(const SceneObject& o);
};

} // namespace sl
