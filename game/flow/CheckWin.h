#pragma once

#include "game/flow/ScoreBoard.h"

#include "engine/scene/Behaviour.h"

namespace game {

// The goal volume of a combat level. Once every enemy is dead, the player walking in scores
// the level, pays the coins into the stored total, opens the next level, freezes the game and
// shows the win panel. The enemies raise Deadenemy as they die; the health bar adds the
// player's damage to healthvalue and shows the score.
class CheckWin : public sl::Behaviour {
    SL_COMPONENT(CheckWin)
public:
    int TotalEnemy = 0;
    int Deadenemy = 0;
    sl::Handle<sl::SceneObject> WinPanel;
    int levelno = 0;
    int unlockedlevelsNumber = 0;
    sl::Handle<ScoreBoard> healthbarPointSystem;
    int Points = 0;
    int Gcoin = 0;
    int healthvalue = 0;
    int CurrentGcoin = 0;

    void describe(sl::Describer& d) override;

    // The win panel's button: back to the level selection.
    void GotoMain();
    // The win check for a collider that entered the volume (also the trigger hook's body).
    void Enter(sl::SceneObject& other);

    // The level score: 50 x enemies x level + 2000 - 10 x damage, held to the 32-bit range.
    static int score(int totalEnemy, int levelNo, int damage);

protected:
    void start() override;
    void onTriggerEnter(sl::Component& otherCollider) override;
};

} // namespace game
