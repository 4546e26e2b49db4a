#pragma once

#include "engine/scene/Behaviour.h"

namespace game {

// Stacks the active children of a settings page from the top, one row every `spacing` canvas
// units, so that a page is just its list of rows: adding a setting is adding a row.
class MenuRowLayout : public sl::Behaviour {
    SL_COMPONENT(MenuRowLayout)
public:
    float top = 0;       // canvas units from the page's top edge to the first row's centre
    float spacing = 80;  // canvas units between row centres

    void describe(sl::Describer& d) override;
    void layout();

protected:
    void awake() override { layout(); }
    void update() override { layout(); }
};

} // namespace game
