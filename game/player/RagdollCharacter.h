#pragma once

#include "engine/scene/Behaviour.h"

namespace game {

// The character a RagdollHelper brings back to its feet (an enemy's AiAgent implements it), so
// that player/ names nothing in ai/.
class RagdollCharacter : public sl::Behaviour {
public:
    // True once the character must stay down for good (an enemy whose death has been counted).
    virtual bool staysDown() const = 0;
    // Called once the character has got up again, three seconds after the blend back ends.
    virtual void gotUp() = 0;
};

} // namespace game
