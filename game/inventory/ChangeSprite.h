#pragma once

#include "engine/scene/Behaviour.h"

#include <string>

namespace sl {
class Image;
}

namespace game {

// The camera-mode toggle's picture: third person or first person.
class ChangeSprite : public sl::Behaviour {
    SL_COMPONENT(ChangeSprite)
public:
    std::string TPS, FPS;
    sl::Handle<sl::Image> button;
    bool IsFPS = false;

    void describe(sl::Describer& d) override;
    void switchFPS();
};

} // namespace game
