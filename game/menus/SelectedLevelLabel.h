#pragma once

#include "engine/scene/Behaviour.h"

#include <vector>

namespace sl {
class Button;
class Text;
} // namespace sl

namespace game {

class LevelManager;

// Tells the player which level the start button will load, and greys the start button until
// one is chosen.
class SelectedLevelLabel : public sl::Behaviour {
    SL_COMPONENT(SelectedLevelLabel)
public:
    sl::Handle<LevelManager> manager;
    sl::Handle<sl::Text> text;
    sl::Handle<sl::Button> startButton;

    void describe(sl::Describer& d) override;

protected:
    void start() override;
    void update() override;

private:
    // Each level button's title, found at start (in the manager's button order).
    std::vector<sl::Handle<sl::Text>> mTitles;
};

} // namespace game
