#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

#include <vector>

namespace sl {
class AudioSource;
} // namespace game

namespace game {

class Lamp;

// A police car's roof lights and siren. While activeLight is set the red and blue lamps flash
// in turn (flashRate changes per second) and the siren loops; clearing it stops both.
class PoliceLights : public sl::Behaviour {
    SL_COMPONENT(PoliceLights)
public:
    bool activeLight = false;
    std::vector<sl::Handle<Lamp>> redLights;
    std::vector<sl::Handle<Lamp>> blueLights;
    sl::Handle<sl::AudioSource> siren;
    float flashRate = 4.0f; // changes per second, > 0

    void describe(sl::Describer& d) override;
    // Which colour shows now: true red, false blue (meaningful while activeLight is set).
    bool redPhase() const { return mRed; }

protected:
    void update() override;
    void onDisable() override;

private:
    void setLamps(float red, float blue);
    float mClock = 0.0f;
    bool mRed = true;
    bool mWasActive = false;
};

} // namespace game
