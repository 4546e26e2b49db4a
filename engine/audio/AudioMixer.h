#pragma once

#include "engine/scene/Component.h"

#include <string>

namespace sl {

// The game's mixer. Its exposed parameter "volume" (0..1, linear) is the master gain of all
// sound. Put one on a level object and reference it from the menus.
class AudioMixer : public Component {
    SL_COMPONENT(AudioMixer)
public:
    void describe(Describer& d) override;

    // Sets an exposed parameter; false (with a log line) for an unknown name or a NaN value.
    bool setFloat(const std::string& name, float value);
    // Reads an exposed parameter; false for an unknown name.
    bool getFloat(const std::string& name, float& out) const;
};

} // namespace sl
