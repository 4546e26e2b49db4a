#pragma once

#include "engine/scene/Behaviour.h"

namespace sl {
class Dropdown;
}

namespace game {

// The difficulty row of the settings (main menu and pause menu alike): shows the stored
// difficulty in its list when the menu starts, and stores the player's choice. In a level the
// soldiers take the new difficulty at once.
class DifficultySetting : public sl::Behaviour {
    SL_COMPONENT(DifficultySetting)
public:
    sl::Handle<sl::Dropdown> list; // entries Easy, Normal, Hard in that order

    void describe(sl::Describer& d) override;

    // level 0 Easy, 1 Normal, 2 Hard (bound to the list's onValueChanged).
    void SetDifficulty(int level);
    void LoadValue();

protected:
    void start() override { LoadValue(); }
};

} // namespace game
