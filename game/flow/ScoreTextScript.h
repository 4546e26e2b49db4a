#pragma once

#include "engine/scene/Behaviour.h"

namespace sl {
class TextMesh;
}

namespace game {

// A floating 3D text that rises one unit per second along its own up axis and fades out over
// fadeTime seconds of game time, then removes itself. Frozen while the time scale is 0.
class ScoreTextScript : public sl::Behaviour {
    SL_COMPONENT(ScoreTextScript)
public:
    float fadeTime = 1;
    float startTime = 0;

    void describe(sl::Describer& d) override;

protected:
    void start() override;
    void update() override;

private:
    sl::Handle<sl::TextMesh> mText; // found at start
};

} // namespace game
