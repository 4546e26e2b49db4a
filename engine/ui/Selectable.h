#pragma once

#include "engine/scene/Behaviour.h"

namespace sl {

// A control that takes pointers. Non-interactable controls still take (and so eat) the
// pointers that land on them but do nothing with them; their own image draws tinted grey.
class Selectable : public Behaviour {
public:
    bool interactable = true;

    void describe(Describer& d) override;
    // interactable, enabled on an active object, and no canvas group above forbids it.
    bool isInteractable() const;
};

} // namespace sl
