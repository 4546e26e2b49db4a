#pragma once

#include "engine/scene/Behaviour.h"

#include <string>

namespace game {

// The game-over panel's buttons. Every one that changes the level unfreezes time first, so no
// level starts frozen from here.
class GameOver : public sl::Behaviour {
    SL_COMPONENT(GameOver)
public:
    // The scene name Retry loads; empty means the level being played.
    std::string LevelName;

    void describe(sl::Describer& d) override;
    void Retry();
    void Mainmenu();
    void Levlmenu();
    void Quit();
};

} // namespace game
