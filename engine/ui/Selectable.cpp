/*
 * Combines a control's own switch, its active state and the canvas groups above it into one
 * answer.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"

namespace sl {

void Selectable::describe(Describer& d) { d.field("interactable", interactable); }

bool Selectable::isInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::interactableAt(object());
}

} // namespace sl
