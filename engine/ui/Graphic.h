#pragma once

#include "engine/scene/Component.h"

namespace sl {

// Something a canvas draws on its object's RectTransform. With raycastTarget set the element
// takes the pointers that land on it (the topmost one under a pointer wins). A disabled graphic
// is neither drawn nor hit.
class Graphic : public Component {
public:
    Color color{{1.0f, 1.0f, 1.0f, 1.0f}};
    bool raycastTarget = true;

    void describe(Describer& d) override;
};

} // namespace sl
