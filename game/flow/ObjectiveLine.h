#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

#include <string>

namespace sl {
class SceneObject;
class Text;
} // namespace sl

namespace game {

class CheckWin;

// The HUD's objective line: what the level asks now. While enemies of a combat level's goal are
// still standing it counts them down ("Defeat the soldiers: 3 left"); once they are all down, or
// on a level whose goal asks nothing of them (a driving goal), it says where to go (`goalText`,
// level data: "Reach the helipad"). Without a goal it shows nothing.
class ObjectiveLine : public sl::Behaviour {
    SL_COMPONENT(ObjectiveLine)
public:
    sl::Handle<sl::SceneObject> goal;   // the level's goal object (CheckWin or GameComplete on it)
    sl::Handle<sl::Text> text;
    std::string enemiesText = "Defeat the soldiers: {left} left";
    std::string goalText = "Reach the green goal";
    int left = -1; // enemies still standing, as last shown (-1: none to count)

    void describe(sl::Describer& d) override;
    void start() override;
    void update() override;

private:
    void show();
    sl::Handle<CheckWin> mCheck;
    bool mShown = false;
};

} // namespace game
