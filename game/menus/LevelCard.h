#pragma once

#include "engine/scene/Behaviour.h"

#include <string>

namespace sl {
class Button;
class Text;
} // namespace sl

namespace game {

class LevelManager;

// A level card of the level selection, beside its button: shows a lock while the level is
// still closed and says why when a closed card is pressed (a closed button does nothing on its
// own), and marks the card whose level the start button will load.
class LevelCard : public sl::Behaviour {
    SL_COMPONENT(LevelCard)
public:
    sl::Handle<LevelManager> manager;
    sl::Handle<sl::Button> button;           // the card's own button when left empty
    sl::Handle<sl::SceneObject> lockMark;    // shown while the button cannot be pressed
    sl::Handle<sl::SceneObject> selectedMark; // shown while the card's level is the chosen one
    sl::Handle<sl::Text> message;            // where a press on a closed card says why
    std::string lockedText;                  // what it says

    void describe(sl::Describer& d) override;
    void onPointerClick(const sl::PointerEvent& e) override;

protected:
    void awake() override;
    void update() override;

private:
    bool mChosen = false;
};

} // namespace game
