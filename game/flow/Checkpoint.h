#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace sl {
class SceneObject;
}

namespace game {

class CarriedGear;

// A place halfway through a long level that a retry starts from. When the player first walks
// into its trigger it notes, in the preference store, where the player stands and the values
// its data names in `keep` (health, cartridges, the damage counted for the score, the enemies
// counted dead: "/Player:PlayerHealth.currentHealth", ...), and which of `enemies` are down
// (their `downField` reads true), the guns and scopes the player carries (through `gear`) and
// which of `pickups` have been taken. The game-over panel's Retry then reloads the level with the
// note marked for use (retryKey); on that load the checkpoint puts the player back here with
// those values and that gear, and the enemies that were down and the pickups taken are gone. A level loaded any other way (from the
// menus, after a win) forgets the note, so it starts from the beginning. A level that places no
// checkpoint is untouched.
class Checkpoint : public sl::Behaviour {
    SL_COMPONENT(Checkpoint)
public:
    sl::Handle<sl::SceneObject> player;
    sl::Handle<sl::SceneObject> notice;    // shown for a moment when the checkpoint is taken
    std::vector<std::string> keep;         // value paths noted and put back
    std::vector<std::string> enemies;      // object paths of the enemies that can be down
    std::string downField = "AiAgent.Died"; // "Type.field" of an enemy that reads true once down
    sl::Handle<CarriedGear> gear;          // the player's guns and scopes (the inventory)
    std::vector<std::string> pickups;      // object paths of the pickups that can be taken
    bool taken = false;                    // the player has passed it in this play
    bool restored = false;                 // this play started here

    // Preference keys: the note ("Checkpoint": JSON text) and the mark that the next load of
    // the level is a retry from it ("CheckpointRetry": 1).
    static constexpr const char* noteKey = "Checkpoint";
    static constexpr const char* retryKey = "CheckpointRetry";

    void describe(sl::Describer& d) override;
    void start() override;
    void update() override;
    void onTriggerEnter(sl::Component& otherCollider) override;

    // Takes the checkpoint now (what walking into it does).
    void Take();

private:
    void restore();
    std::string levelName() const;
    nlohmann::json mPending;   // values and gear still to put back (a gun handed over after the start)
    float mRestoreTime = 0.0f; // seconds spent putting them back
};

} // namespace game
