#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Describer.h"

#include <vector>

namespace sl {
class Image;
} // namespace sl

namespace game {

// Lights the tab of the settings page on show: tab i takes `litColor` while page i is active,
// `plainColor` otherwise, whichever menu switched the pages.
class PageTabs : public sl::Behaviour {
    SL_COMPONENT(PageTabs)
public:
    std::vector<sl::Handle<sl::Image>> tabs;
    std::vector<sl::Handle<sl::SceneObject>> pages;
    sl::Color litColor{{0.95f, 0.72f, 0.2f, 0.95f}};
    sl::Color plainColor{{0.17f, 0.23f, 0.33f, 0.91f}};

    void describe(sl::Describer& d) override;

protected:
    void update() override;
};

} // namespace game
