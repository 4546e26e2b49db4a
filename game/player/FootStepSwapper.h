#pragma once

#include "engine/scene/Behaviour.h"

#include <string>
#include <vector>

namespace game {

class FootStepCollection;
class Myplayer;
class Terrainchecker;

// Chooses the player's sound set from the ground under it.
class FootStepSwapper : public sl::Behaviour {
    SL_COMPONENT(FootStepSwapper)
public:
    sl::Handle<Terrainchecker> checker;
    std::string currentLayer;
    sl::Handle<Myplayer> playercontroler;
    std::vector<sl::Handle<FootStepCollection>> terrainFootStepCollection;

    void describe(sl::Describer& d) override;
    void CheckLayer();

protected:
    void start() override;
};

} // namespace game
